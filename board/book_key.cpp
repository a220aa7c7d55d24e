// The position's key in the published Polyglot book scheme. It is computed
// from scratch on each call: the book is probed once per search, so no
// incremental key is kept.
#include <cstdlib>

#include "board/output.h"
#include "board/polyglot_random.h"
#include "board/position.h"

namespace {

// 64 × Polyglot piece kind for each engine piece code; -1 for the colour sets
// and the empty square.
constexpr int polyglot_piece_base[15] = {-1,  -1,  64,  0,   192, 128, 320, 256,
                                         448, 384, 576, 512, 704, 640, -1};

// The published scheme counts the en-passant file only when a pawn of the
// side to move stands beside the pawn that has just made its double step.
bool ep_file_counts(const Position& pos, Square ep) {
    Piece own_pawn = make_piece(pos.side, PAWN);
    Square pushed = pos.side == WHITE ? ep - 8 : ep + 8;
    if (pushed < 0 || pushed > 63) return false;
    int file = square_file(pushed);
    if (file > 0 && pos.board[pushed - 1] == own_pawn) return true;
    if (file < 7 && pos.board[pushed + 1] == own_pawn) return true;
    return false;
}

}  // namespace

uint64_t Position::book_key() const {
    uint64_t key = 0;
    for (Color c : {WHITE, BLACK}) {
        Bitboard men = bitboards[c];
        while (men) {
            Square s = bit_pop(men);
            Piece p = board[s];
            if (p < WHITE_PAWN || p > BLACK_KING) {
                err_line("Wrong piece (book)!");
                std::exit(1);
            }
            key ^= polyglot_random64[polyglot_piece_base[p] + s];
        }
    }
    static constexpr int castle_bits[4] = {CASTLE_WHITE_SHORT, CASTLE_WHITE_LONG, CASTLE_BLACK_SHORT,
                                           CASTLE_BLACK_LONG};
    for (int i = 0; i < 4; i++)
        if (state->castling & castle_bits[i]) key ^= polyglot_random64[POLYGLOT_CASTLE_OFFSET + i];
    if (state->ep_square != SQUARE_NONE && ep_file_counts(*this, state->ep_square))
        key ^= polyglot_random64[POLYGLOT_EP_FILE_OFFSET + square_file(state->ep_square)];
    if (side == WHITE) key ^= polyglot_random64[POLYGLOT_WHITE_TO_MOVE];
    return key;
}
