// Move text: SAN for the test commands, the coordinate reader of "position"
// and the sort by text. SAN and the reader take the legal moves straight from
// the generators and work on the position itself, so reading or writing a
// move needs no memory beyond the position.
#include <cstdlib>
#include <string>

#include "board/movegen.h"
#include "board/notation.h"
#include "board/output.h"
#include "board/position.h"

namespace {

constexpr int ROOT_PLIES_KEPT = 49;  // compact the state stack beyond this ply

char file_letter(Square s) { return static_cast<char>('a' + square_file(s)); }
char rank_digit(Square s) { return static_cast<char>('1' + square_rank(s)); }

}  // namespace

std::string Position::move_to_san(Move m) {
    Square from = move_from(m), to = move_to(m);
    MoveType type = move_type(m);
    std::string san;

    if (type == MOVE_CASTLE) {
        san = from < to ? "O-O" : "O-O-O";
    } else {
        Piece piece = board[from];
        bool pawn = piece == WHITE_PAWN || piece == BLACK_PAWN;
        if (!pawn) {
            if (piece < WHITE_KNIGHT || piece > BLACK_KING) {
                err_line("Something really wrong (move to san)!");
                std::exit(1);
            }
            san += san_piece_letters[piece];
            // Only other pieces that can legally go to the same square need
            // telling apart: a pinned twin adds nothing.
            MoveList list;
            legal_moves(*this, list);
            bool rivals = false, same_file = false, same_rank = false;
            for (int i = 0; i < list.count; i++) {
                Square other = move_from(list.moves[i]);
                if (move_to(list.moves[i]) != to || other == from || board[other] != piece) continue;
                rivals = true;
                same_file |= square_file(other) == square_file(from);
                same_rank |= square_rank(other) == square_rank(from);
            }
            if (rivals) {
                if (!same_file) {
                    san += file_letter(from);
                } else if (!same_rank) {
                    san += rank_digit(from);
                } else {
                    san += file_letter(from);
                    san += rank_digit(from);
                }
            }
        }
        if (board[to] != PIECE_NONE || type == MOVE_EN_PASSANT) {
            if (pawn) san += file_letter(from);
            san += 'x';
        }
        san += square_names[to];
        if (move_is_promotion(m)) {
            san += '=';
            san += san_piece_letters[type];
        }
    }

    // The mark comes from the position after the move, made here and taken back.
    move_do(m);
    if (state->checkers) {
        MoveList replies;
        legal_moves(*this, replies);
        san += replies.count ? '+' : '#';
    }
    move_undo();
    return san;
}

void Position::move_do_uci(const std::string& text) {
    MoveList list;
    legal_moves(*this, list);
    for (int i = 0; i < list.count; i++) {
        const Move m = list.moves[i];
        if (move_to_uci(m) != text) continue;
        move_do(m);
        if (ply > ROOT_PLIES_KEPT) compact_states();
        return;
    }
    err_line("Wrong move:" + text + "!");
    std::exit(1);
}

void move_list_sort_by_text(MoveList& list) {
    std::string texts[MOVE_LIST_CAPACITY];
    for (int i = 0; i < list.count; i++) texts[i] = move_to_uci(list.moves[i]);
    bool exchanged = true;
    while (exchanged) {
        exchanged = false;
        for (int i = 0; i + 1 < list.count; i++) {
            if (texts[i] <= texts[i + 1]) continue;
            std::swap(texts[i], texts[i + 1]);
            std::swap(list.moves[i], list.moves[i + 1]);
            exchanged = true;
        }
    }
}
