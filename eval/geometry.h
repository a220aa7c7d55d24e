// Small board-geometry helpers shared by the evaluation terms: distances,
// relative ranks and the file and rank spans the pawn rules are written in.
// All inline so the hot terms pay no call for them.
#pragma once

#include <cstdlib>

#include "board/tables.h"
#include "board/types.h"

constexpr Bitboard DARK_SQUARES = 0xAA55AA55AA55AA55ULL;  // a1, c1, ..., h8: file + rank even

// King distance between two points given by coordinates; the points may lie
// one rank beyond the board (the square two ahead of a seventh-rank pawn).
inline int coord_distance(int file_a, int rank_a, int file_b, int rank_b) {
    int df = std::abs(file_a - file_b);
    int dr = std::abs(rank_a - rank_b);
    return df > dr ? df : dr;
}

inline int square_distance(Square a, Square b) {
    return coord_distance(square_file(a), square_rank(a), square_file(b), square_rank(b));
}

// Rank counted from the colour's own first rank (0) to its last (7).
inline int relative_rank(Color c, Square s) { return c == WHITE ? square_rank(s) : 7 - square_rank(s); }

// The squares of rank t counted from colour c's first rank; empty off the board.
inline Bitboard relative_rank_mask(Color c, int t) {
    if (t < 0 || t > 7) return 0;
    return rank_masks[c == WHITE ? t : 7 - t];
}

// Every square on a rank strictly ahead of rank r in colour c's direction.
inline Bitboard ranks_ahead(Color c, int r) {
    if (c == WHITE) return r >= 7 ? 0 : ~Bitboard(0) << (8 * (r + 1));
    return r <= 0 ? 0 : ~Bitboard(0) >> (8 * (8 - r));
}

inline Bitboard adjacent_files(int f) {
    Bitboard b = 0;
    if (f > 0) b |= file_masks[f - 1];
    if (f < 7) b |= file_masks[f + 1];
    return b;
}

// The squares of s's file ahead of s, up to the last rank.
inline Bitboard forward_file(Color c, Square s) { return file_masks[square_file(s)] & ranks_ahead(c, square_rank(s)); }

inline Bitboard same_colour_squares(Square s) {
    return ((square_file(s) + square_rank(s)) & 1) == 0 ? DARK_SQUARES : ~DARK_SQUARES;
}

inline bool same_square_colour(Square a, Square b) {
    return ((square_file(a) + square_rank(a) + square_file(b) + square_rank(b)) & 1) == 0;
}
