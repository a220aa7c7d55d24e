// The consistency check's board test on 512-bit vectors (AVX-512 F and BW):
// the board's 64 squares are compared with the sets at once, and the men's
// sums are recomputed from those of the last board checked, looking up only
// the squares that differ (about 2 to 4 after a make or an unmake, where the
// portable form looks up every man). The portable form in
// board/position_check.h is the reference; a unit test holds the two to the
// same results and sums.
//
// Measured on the whole search (bench/search.sh nodes per second, one
// thread, a native build with this form against one with the portable
// form, alternating, 12 rounds): median ratio 1.018, faster in 10 of the 12
// rounds. Out of line, as a function in a file of its own, it measured
// 0.993 (10 rounds), hence inline.
#pragma once

#include "board/position_check.h"

#ifdef TORVANE_CHECK_VECTORS

#include <immintrin.h>

namespace check_vectors {

// The board as 64 bytes; a value outside 0..255 saturates to 255, so every
// value outside 0..15 keeps a bit of the high nibble.
inline __m512i board_bytes(const int32_t* board) {
    __m512i bytes = _mm512_zextsi128_si512(_mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board)));
    bytes = _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 16)), 1);
    bytes = _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 32)), 2);
    return _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 48)), 3);
}

// Every square holds a code of 0..15, and each of the four code bits, as a
// set of squares, is the one the sets give: bit 0 the black men; bit 1
// pawns, bishops and queens; bit 2 knights, bishops and kings; bit 3 rooks,
// queens and kings; the empty squares (code 14) have bits 1 to 3.
inline bool bytes_fit_sets(const Position& pos, __m512i bytes) {
    if (_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(char(0xF0)))) return false;
    const Bitboard* bb = pos.bitboards;
    const Bitboard empty = ~pos.occupied;
    const Bitboard bit1 = bb[WHITE_PAWN] | bb[BLACK_PAWN] | bb[WHITE_BISHOP] | bb[BLACK_BISHOP] | bb[WHITE_QUEEN] |
                          bb[BLACK_QUEEN] | empty;
    const Bitboard bit2 = bb[WHITE_KNIGHT] | bb[BLACK_KNIGHT] | bb[WHITE_BISHOP] | bb[BLACK_BISHOP] |
                          bb[WHITE_KING] | bb[BLACK_KING] | empty;
    const Bitboard bit3 = bb[WHITE_ROOK] | bb[BLACK_ROOK] | bb[WHITE_QUEEN] | bb[BLACK_QUEEN] | bb[WHITE_KING] |
                          bb[BLACK_KING] | empty;
    return ((_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(1)) ^ bb[BLACK_PIECES]) |
            (_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(2)) ^ bit1) |
            (_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(4)) ^ bit2) |
            (_mm512_test_epi8_mask(bytes, _mm512_set1_epi8(8)) ^ bit3)) == 0;
}

}  // namespace check_vectors

// The board test of board_fits_sets_portable. It recomputes the sums from
// those of the last board it found fitting (Position::checked), looking up
// only the squares where the two differ, and makes a fitting board the last
// one.
inline bool board_fits_sets_vectors(const Position& pos, MenKeys& keys) {
    const __m512i bytes = check_vectors::board_bytes(pos.board);
    if (!check_vectors::bytes_fit_sets(pos, bytes)) return false;
    CheckedBoard& checked = pos.checked;
    keys = MenKeys{checked.key, checked.pawn_key};
    for (Bitboard changed = _mm512_cmpneq_epi8_mask(bytes, _mm512_loadu_si512(checked.codes)); changed;) {
        const Square s = bit_pop(changed);
        keys.toggle(checked.codes[s], s);
        keys.toggle(pos.board[s], s);
    }
    _mm512_storeu_si512(checked.codes, bytes);
    checked.key = keys.key;
    checked.pawn_key = keys.pawn_key;
    return true;
}

// Makes the board the last one checked, its sums recomputed in full.
inline void remember_board_vectors(const Position& pos) {
    MenKeys keys;
    for (Square s = 0; s < 64; s++) {
        pos.checked.codes[s] = uint8_t(pos.board[s]);
        keys.toggle(pos.board[s], s);
    }
    pos.checked.key = keys.key;
    pos.checked.pawn_key = keys.pawn_key;
}

#endif
