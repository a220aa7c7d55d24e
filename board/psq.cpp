// Piece-square values built from small per-file and per-rank profiles, a
// weight per piece and a few fixed square adjustments; black's values are
// white's mirrored by rank and negated, so running sums read white minus black.
#include "board/psq.h"

#include "board/types.h"

// Gives each piece code and square an opening value at index 0 and an endgame value at index 1.
// White's entries are summed from the profiles and the square adjustments, and black's are derived
// from them last, so a new white term must go above the final loop. The colour codes 0 and 1 keep
// zeros. place_man adds these entries to the running sums of the position.
int32_t psq_table[14][64][2];

namespace {
const int pawn_file[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
const int knight_centre[8] = {-4, -2, 0, 1, 1, 0, -2, -4};
const int knight_rank[8] = {-2, -1, 0, 1, 2, 3, 2, 1};
const int bishop_line[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
const int rook_file[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
const int queen_line[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
const int king_rank[8] = {1, 0, -2, -3, -4, -5, -6, -7};
const int king_file[8] = {3, 4, 2, 0, 0, 2, 4, 3};
const int king_endgame[8] = {-3, -1, 0, 1, 1, 0, -1, -3};

constexpr int OPENING = 0;
constexpr int ENDGAME = 1;
}  // namespace

void init_psq_table() {
    for (auto& code : psq_table)
        for (auto& square : code) square[OPENING] = square[ENDGAME] = 0;

    for (Square s = 0; s < 64; s++) {
        int r = square_rank(s), f = square_file(s);
        psq_table[WHITE_PAWN][s][OPENING] += 5 * pawn_file[f];
        psq_table[WHITE_KNIGHT][s][OPENING] += 5 * (knight_centre[r] + knight_centre[f]) + 5 * knight_rank[r];
        psq_table[WHITE_KNIGHT][s][ENDGAME] += 5 * (knight_centre[r] + knight_centre[f]);
        psq_table[WHITE_BISHOP][s][OPENING] += 2 * (bishop_line[r] + bishop_line[f]);
        psq_table[WHITE_BISHOP][s][ENDGAME] += 3 * (bishop_line[r] + bishop_line[f]);
        psq_table[WHITE_ROOK][s][OPENING] += 3 * rook_file[f];
        psq_table[WHITE_QUEEN][s][ENDGAME] += 4 * (queen_line[r] + queen_line[f]);
        // A king on g1 gets 10 * (1 + 4) = 50, on e1 10 * (1 + 0) = 10.
        psq_table[WHITE_KING][s][OPENING] += 10 * (king_rank[r] + king_file[f]);
        psq_table[WHITE_KING][s][ENDGAME] += 12 * (king_endgame[r] + king_endgame[f]);
    }

    for (Square s : {D3, E3, D5, E5}) psq_table[WHITE_PAWN][s][OPENING] += 10;
    for (Square s : {D4, E4}) psq_table[WHITE_PAWN][s][OPENING] += 20;
    for (Square s : {A8, H8}) psq_table[WHITE_KNIGHT][s][OPENING] -= 100;
    for (Square s : {B1, C1, D1, E1, F1, G1}) psq_table[WHITE_BISHOP][s][OPENING] -= 10;
    // The corners are left out of the diagonal list below, so no square gets two of these bishop
    // adjustments.
    for (Square s : {A1, H1}) psq_table[WHITE_BISHOP][s][OPENING] -= 6;
    for (Square s : {B2, C3, D4, E5, F6, G7, H8, A8, B7, C6, D5, E4, F3, G2}) psq_table[WHITE_BISHOP][s][OPENING] += 4;
    for (Square s = A1; s <= H1; s++) psq_table[WHITE_QUEEN][s][OPENING] -= 5;

    // s ^ 56 keeps the file and flips the rank: a black pawn on d5 (35) reads white's d4 (27), 5 *
    // 1 + 20 = 25, and stores -25.
    for (Piece c = WHITE_PAWN; c <= WHITE_KING; c += 2)
        for (Square s = 0; s < 64; s++)
            for (int phase = OPENING; phase <= ENDGAME; phase++)
                psq_table[c + 1][s][phase] = -psq_table[c][s ^ 56][phase];
}
