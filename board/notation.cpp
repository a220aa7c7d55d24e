// Move text: SAN for the test commands, the coordinate reader of "position"
// and the sort by text. SAN and the reader work on a scratch search thread
// whose move selector enumerates the legal moves, so both accept exactly the
// moves the search itself would play.
#include <cstdlib>
#include <memory>
#include <string>

#include "board/notation.h"
#include "board/output.h"
#include "board/position.h"
#include "search/search_thread.h"

namespace {

constexpr int ROOT_PLIES_KEPT = 49;  // compact the state stack beyond this ply

char file_letter(Square s) { return static_cast<char>('a' + square_file(s)); }
char rank_digit(Square s) { return static_cast<char>('1' + square_rank(s)); }

std::unique_ptr<SearchThread> scratch_copy(const Position& pos) {
    auto scratch = std::make_unique<SearchThread>();
    scratch->copy_from(pos);
    return scratch;
}

// Every legal move of the thread's position.
void legal_moves(SearchThread& thread, MoveList& list) {
    MoveList generated;
    generated.count = generated.cursor = 0;
    if (thread.state->checkers) {
        thread.gen_evasions(generated);
    } else {
        thread.gen_captures(generated);
        thread.gen_quiets(generated);
    }
    list.count = list.cursor = 0;
    for (int i = 0; i < generated.count; i++)
        if (thread.move_is_legal(generated.moves[i])) list.moves[list.count++] = generated.moves[i];
}

bool has_legal_move(SearchThread& thread) {
    MoveList list;
    legal_moves(thread, list);
    return list.count > 0;
}

}  // namespace

std::string Position::move_to_san(Move m) {
    auto scratch = scratch_copy(*this);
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
            legal_moves(*scratch, list);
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

    scratch->move_do(m);
    if (scratch->state->checkers) san += has_legal_move(*scratch) ? '+' : '#';
    return san;
}

void Position::move_do_uci(const std::string& text) {
    auto scratch = scratch_copy(*this);
    MoveList list;
    legal_moves(*scratch, list);
    for (int i = 0; i < list.count; i++) {
        if (move_to_uci(list.moves[i]) != text) continue;
        move_do(list.moves[i]);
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
