// The consistency check's passing path (board/position_check.cpp) runs
// the board test in one of two forms, each taking a position and filling
// the men's sums: the portable form below, the reference, compiled in every
// build; and the 512-bit-vector form (board/position_check_vectors.h),
// compiled where the target has AVX-512 F and BW and then the one the check
// runs. Both are inline so that the passing path compiles into the check
// itself. Also here: the count limits and the sets-against-counts test
// that the board test needs passed first.
#pragma once

#include <cstdint>

#include "board/position.h"

#if defined(__AVX512F__) && defined(__AVX512BW__)
#define TORVANE_CHECK_VECTORS 1
#endif

// The zobrist_psq sums of a board's men: all of them, and the pawns.
struct MenKeys {
    uint64_t key = 0;
    uint64_t pawn_key = 0;

    void toggle(Piece c, Square s) {
        if (c == PIECE_NONE) return;
        key ^= zobrist_psq[c][s];
        if (piece_kind(c) == PAWN) pawn_key ^= zobrist_psq[c][s];
    }
};

constexpr int MAX_PAWNS = 8;
constexpr int MAX_MINORS_AND_ROOKS = 10;
constexpr int MAX_QUEENS = 9;
constexpr int MAX_MEN_PER_COLOR = 16;

// The most men a code may have: the colour sets, then pawns to kings.
constexpr int32_t COUNT_LIMIT[14] = {
    MAX_MEN_PER_COLOR, MAX_MEN_PER_COLOR, MAX_PAWNS, MAX_PAWNS,
    MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS,
    MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_QUEENS, MAX_QUEENS, 1, 1};

// The twelve piece sets are disjoint, their unions by colour are the colour
// sets and together the occupied set; and every code's count, the colour
// sets' included, is the size of its set and within its limit.
inline bool sets_fit_counts(const Position& pos) {
    const Bitboard* bb = pos.bitboards;
    const Bitboard white = bb[2] | bb[4] | bb[6] | bb[8] | bb[10] | bb[12];
    const Bitboard black = bb[3] | bb[5] | bb[7] | bb[9] | bb[11] | bb[13];
    if (white != bb[WHITE_PIECES] || black != bb[BLACK_PIECES] || (white & black) || pos.occupied != (white | black))
        return false;
    // The piece sets' sizes add up to the size of their union only when no
    // two of them share a square.
    int listed = 0;
    for (Piece c = WHITE_PIECES; c <= BLACK_KING; c++) {
        const int n = bit_count(bb[c]);
        if (n != pos.counts[c] || n > COUNT_LIMIT[c]) return false;
        if (c >= WHITE_PAWN) listed += n;
    }
    return listed == bit_count(pos.occupied);
}

// The board test in its portable form, for a position whose sets fit the
// counts: every man stands on the board under its code and every other
// square is empty; `keys` gets the sums of the men's keys when it does.
inline bool board_fits_sets_portable(const Position& pos, MenKeys& keys) {
    int32_t wrong = 0;
    for (Piece c = WHITE_PAWN; c <= BLACK_KING; c++)
        for (Bitboard b = pos.bitboards[c]; b;) {
            const Square s = bit_pop(b);
            wrong |= pos.board[s] ^ c;
            keys.toggle(c, s);
        }
    int on_board = 0;
    for (int s = 0; s < 64; s++) on_board += pos.board[s] != PIECE_NONE;
    return wrong == 0 && on_board == bit_count(pos.occupied);
}

