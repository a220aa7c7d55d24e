// Setting a position up from the start array or a FEN text, and printing it.
// The reader checks every index before using it, so no text, however broken,
// can place a man outside the board or overflow a table; what it cannot read
// ends the program with "bad fen:". Castling rights without their king and
// rook, and en-passant squares with no pawn to capture, are dropped so that
// move making never meets them.
#include <cstdlib>
#include <string>

#include "board/output.h"
#include "board/position.h"
#include "board/psq.h"

namespace {

constexpr int MAX_MEN_PER_CODE = 16;

void place_man(Position& pos, Piece p, Square s) {
    Bitboard bit = square_bit(s);
    pos.bitboards[p] |= bit;
    pos.bitboards[piece_color(p)] |= bit;
    pos.occupied |= bit;
    pos.counts[p]++;
    pos.counts[piece_color(p)]++;
    pos.board[s] = p;
    PositionState* st = pos.state;
    st->key ^= zobrist_psq[p][s];
    if (p == WHITE_PAWN || p == BLACK_PAWN) st->pawn_key ^= zobrist_psq[p][s];
    st->material_key ^= zobrist_material[p][pos.counts[p]];
    st->psq_mg += psq_table[p][s][0];
    st->psq_eg += psq_table[p][s][1];
}

Bitboard find_checkers(const Position& pos) {
    Color us = pos.side, them = us ^ 1;
    Square k = bit_scan(pos.bitboards[WHITE_KING + us]);
    Bitboard queens = pos.bitboards[WHITE_QUEEN + them];
    return (pawn_attack_table[us][k] & pos.bitboards[WHITE_PAWN + them]) |
           (knight_attack_table[k] & pos.bitboards[WHITE_KNIGHT + them]) |
           (bishop_attacks(k, pos.occupied) & (pos.bitboards[WHITE_BISHOP + them] | queens)) |
           (rook_attacks(k, pos.occupied) & (pos.bitboards[WHITE_ROOK + them] | queens));
}

// A castling right is kept only with its king and rook on their start squares.
bool castling_fits(const Position& pos, int right) {
    switch (right) {
        case CASTLE_WHITE_SHORT: return pos.board[E1] == WHITE_KING && pos.board[H1] == WHITE_ROOK;
        case CASTLE_WHITE_LONG: return pos.board[E1] == WHITE_KING && pos.board[A1] == WHITE_ROOK;
        case CASTLE_BLACK_SHORT: return pos.board[E8] == BLACK_KING && pos.board[H8] == BLACK_ROOK;
        default: return pos.board[E8] == BLACK_KING && pos.board[A8] == BLACK_ROOK;
    }
}

// An en-passant square is kept only when it is the square a double push has
// just passed (sixth rank with white to move, third with black), empty, with
// the enemy pawn just behind it. A square on any other rank would let a pawn
// "capture en passant" onto the last rank without promoting.
bool en_passant_fits(const Position& pos, Square s) {
    if (pos.board[s] != PIECE_NONE) return false;
    if (pos.side == WHITE) return square_rank(s) == 5 && pos.board[s - 8] == BLACK_PAWN;
    return square_rank(s) == 2 && pos.board[s + 8] == WHITE_PAWN;
}

class FenReader {
public:
    FenReader(Position& pos, const std::string& text) : pos_(pos), text_(text) {}

    bool read() {
        return read_placement() && read_side() && read_castling() && read_en_passant();
    }

private:
    bool at_end() const { return i_ >= text_.size(); }

    void skip_blanks() {
        while (!at_end() && (text_[i_] == ' ' || text_[i_] == '\t')) i_++;
    }

    bool read_placement() {
        skip_blanks();
        int file = 0, rank = 7;
        for (;;) {
            if (at_end()) return false;
            char c = text_[i_];
            if (c == ' ') break;
            i_++;
            if (c >= '0' && c <= '9') {
                file += c - '0';
                if (file > 8) return false;
            } else if (c == '/') {
                if (file != 8 || rank == 0) return false;
                rank--;
                file = 0;
            } else {
                Piece p = char_to_piece(c);
                if (p == PIECE_NONE || file >= 8 || pos_.counts[p] >= MAX_MEN_PER_CODE) return false;
                place_man(pos_, p, make_square(file, rank));
                file++;
            }
        }
        return file == 8 && rank == 0;
    }

    bool read_side() {
        skip_blanks();
        if (at_end()) return false;
        char c = text_[i_++];
        if (c == 'b') {
            pos_.side = BLACK;
            pos_.state->key ^= zobrist_side;
            return true;
        }
        return c == 'w';
    }

    bool read_castling() {
        skip_blanks();
        for (;;) {
            if (at_end()) return false;
            char c = text_[i_];
            if (c == ' ') return true;
            i_++;
            int right;
            switch (c) {
                case 'K': right = CASTLE_WHITE_SHORT; break;
                case 'Q': right = CASTLE_WHITE_LONG; break;
                case 'k': right = CASTLE_BLACK_SHORT; break;
                case 'q': right = CASTLE_BLACK_LONG; break;
                case '-': continue;
                default: return false;
            }
            // A repeated letter toggles the key back while the bit stays set,
            // which the consistency check then refuses.
            if (castling_fits(pos_, right)) {
                pos_.state->castling |= right;
                pos_.state->key ^= zobrist_castle[right];
            }
        }
    }

    bool read_en_passant() {
        skip_blanks();
        if (at_end()) return false;
        if (text_[i_] == '-') return true;
        if (i_ + 1 >= text_.size()) return false;
        char file = text_[i_], rank = text_[i_ + 1];
        if (file < 'a' || file > 'h' || rank < '1' || rank > '8') return false;
        Square s = square_from_string(text_.substr(i_, 2));
        if (en_passant_fits(pos_, s)) {
            pos_.state->ep_square = s;
            pos_.state->key ^= zobrist_ep[s];
        }
        return true;
    }

    Position& pos_;
    const std::string& text_;
    size_t i_ = 0;
};

[[noreturn]] void bad_fen(const std::string& fen) {
    err_line("bad fen:" + fen);
    std::exit(1);
}

}  // namespace

void Position::set_start() {
    static const Piece back_rank[8] = {WHITE_ROOK, WHITE_KNIGHT, WHITE_BISHOP, WHITE_QUEEN,
                                       WHITE_KING, WHITE_BISHOP, WHITE_KNIGHT, WHITE_ROOK};
    clear();
    state->rule50 = 0;
    for (int file = 0; file < 8; file++) {
        place_man(*this, back_rank[file], make_square(file, 0));
        place_man(*this, WHITE_PAWN, make_square(file, 1));
        place_man(*this, BLACK_PAWN, make_square(file, 6));
        place_man(*this, back_rank[file] + 1, make_square(file, 7));
    }
    state->castling = CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG | CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG;
    state->key ^= zobrist_castle[CASTLE_WHITE_SHORT] ^ zobrist_castle[CASTLE_WHITE_LONG] ^
                  zobrist_castle[CASTLE_BLACK_SHORT] ^ zobrist_castle[CASTLE_BLACK_LONG];
}

void Position::set_fen(const std::string& fen) {
    clear();
    state->rule50 = 0;
    FenReader reader(*this, fen);
    if (!reader.read()) bad_fen(fen);
    state->checkers = find_checkers(*this);
    if (!is_consistent()) bad_fen(fen);
}

void Position::print() const {
    for (int rank = 7; rank >= 0; rank--) {
        std::string line;
        for (int file = 0; file < 8; file++) {
            Piece p = board[make_square(file, rank)];
            if (p != PIECE_NONE)
                line += piece_letters[p];
            else
                line += ((file + rank) & 1) ? '#' : ' ';
        }
        out_line(line);
    }
    out_line(side == WHITE ? "stm: White" : "stm: Black");
    out_line("ep: " + square_names[state->ep_square]);
    int c = state->castling;
    out_line(std::string("Castle: w( ") + (c & CASTLE_WHITE_SHORT ? "00 " : "") + (c & CASTLE_WHITE_LONG ? "000 " : "") +
             ") b( " + (c & CASTLE_BLACK_SHORT ? "00 " : "") + (c & CASTLE_BLACK_LONG ? "000 " : "") + ")");
    out_line(std::string("check: ") + (state->checkers ? "1" : "0"));
    out_line("Key: " + std::to_string(state->key));
    std::string moves = "Moves: ";
    for (int i = 0; i < ply; i++) moves += std::to_string(i + 1) + ". " + move_to_uci(states[i].move) + " ";
    out_line(moves);
}
