// The full consistency check, run after every make and unmake. The passing
// path works on whole bitboards: the counts against the sets' sizes, the
// board against the sets (with 512-bit vectors where the target has them,
// all 64 squares at once), then a walk over the men (about 32 squares)
// recomputes the three keys. Any disagreement falls back to the ordered
// square scan, which decides the result and names the first failing test
// exactly.
#include <string>

#if defined(__AVX512F__) && defined(__AVX512BW__) && defined(__AVX512VPOPCNTDQ__)
#include <immintrin.h>
#define TORVANE_CHECK_VECTORS 1
#endif

#include "board/output.h"
#include "board/position.h"

namespace {

constexpr int MAX_PAWNS = 8;
constexpr int MAX_MINORS_AND_ROOKS = 10;
constexpr int MAX_QUEENS = 9;
constexpr int MAX_MEN_PER_COLOR = 16;
constexpr int MATERIAL_KEY_COUNTS = 16;  // zobrist_material covers counts 1..16

constexpr Bitboard PAWN_FORBIDDEN_RANKS = 0xFF000000000000FFULL;

// The most men a code may have: the colour sets, then pawns to kings.
constexpr int32_t COUNT_LIMIT[14] = {
    MAX_MEN_PER_COLOR, MAX_MEN_PER_COLOR, MAX_PAWNS, MAX_PAWNS,
    MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS,
    MAX_MINORS_AND_ROOKS, MAX_MINORS_AND_ROOKS, MAX_QUEENS, MAX_QUEENS, 1, 1};

uint64_t side_rights_ep_key(const Position& pos) {
    const PositionState* st = pos.state;
    uint64_t key = pos.side == BLACK ? zobrist_side : 0;
    for (int right = CASTLE_WHITE_SHORT; right <= CASTLE_BLACK_LONG; right <<= 1)
        key ^= zobrist_castle[right] & (uint64_t(0) - uint64_t((st->castling & right) != 0));
    if (st->ep_square != SQUARE_NONE) key ^= zobrist_ep[st->ep_square];
    return key;
}

bool king_of_side_not_to_move_attacked(const Position& pos) {
    Color t = pos.side, v = t ^ 1;
    Square q = bit_scan(pos.bitboards[WHITE_KING + v]);
    Bitboard queens = pos.bitboards[WHITE_QUEEN + t];
    return ((rook_attacks(q, pos.occupied) & (pos.bitboards[WHITE_ROOK + t] | queens)) |
            (bishop_attacks(q, pos.occupied) & (pos.bitboards[WHITE_BISHOP + t] | queens)) |
            (knight_attack_table[q] & pos.bitboards[WHITE_KNIGHT + t]) |
            (pawn_attack_table[v][q] & pos.bitboards[WHITE_PAWN + t])) != 0;
}

bool kings_touch(const Position& pos) {
    return king_attack_table[bit_scan(pos.bitboards[WHITE_KING])] & pos.bitboards[BLACK_KING];
}

// Every code's count, the colour sets' included, is the size of its set and
// within its limit, and the twelve piece sets are disjoint (their sizes add
// up to the size of the occupied set).
bool counts_fit_sets(const Position& pos) {
#ifdef TORVANE_CHECK_VECTORS
    // Codes 0..7 and 8..13, one 64-bit lane each. (The masked forms keep
    // the compiler from warning about undefined lanes of the plain ones.)
    const auto widen = [](const int32_t* values, __mmask8 lanes) {
        return _mm512_maskz_cvtepi32_epi64(0xFF, _mm256_maskz_loadu_epi32(lanes, values));
    };
    const __m512i sizes_low = _mm512_popcnt_epi64(_mm512_loadu_si512(pos.bitboards));
    const __m512i sizes_high = _mm512_popcnt_epi64(_mm512_maskz_loadu_epi64(0x3F, pos.bitboards + 8));
    const __m512i counts_low = widen(pos.counts, 0xFF), counts_high = widen(pos.counts + 8, 0x3F);
    const __m512i limits_low = widen(COUNT_LIMIT, 0xFF), limits_high = widen(COUNT_LIMIT + 8, 0x3F);
    if (_mm512_cmpneq_epi64_mask(sizes_low, counts_low) | _mm512_cmpgt_epi64_mask(counts_low, limits_low) |
        _mm512_cmpneq_epi64_mask(sizes_high, counts_high) | _mm512_cmpgt_epi64_mask(counts_high, limits_high))
        return false;
    int listed = 0;
    for (Piece c = WHITE_PAWN; c <= BLACK_KING; c++) listed += pos.counts[c];
    return listed == bit_count(pos.occupied);
#else
    int listed = 0;
    for (Piece c = WHITE_PIECES; c <= BLACK_KING; c++) {
        const int n = bit_count(pos.bitboards[c]);
        if (n != pos.counts[c] || n > COUNT_LIMIT[c]) return false;
        if (c >= WHITE_PAWN) listed += n;
    }
    return listed == bit_count(pos.occupied);
#endif
}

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

#ifdef TORVANE_CHECK_VECTORS
// The board as 64 bytes; a value outside 0..255 saturates to 255, so every
// value outside 0..15 keeps a bit of the high nibble.
__m512i board_bytes(const int32_t* board) {
    __m512i bytes = _mm512_zextsi128_si512(_mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board)));
    bytes = _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 16)), 1);
    bytes = _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 32)), 2);
    return _mm512_inserti32x4(bytes, _mm512_maskz_cvtusepi32_epi8(0xFFFF, _mm512_loadu_si512(board + 48)), 3);
}

// Every square holds a code of 0..15, and each of the four code bits, as a
// set of squares, is the one the sets give: bit 0 the black men; bit 1
// pawns, bishops and queens; bit 2 knights, bishops and kings; bit 3 rooks,
// queens and kings; the empty squares (code 14) have bits 1 to 3.
bool bytes_fit_sets(const Position& pos, __m512i bytes) {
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

// The sums of a board that fits the sets, from those of the last board
// checked: only the squares where the two differ are looked up, and the
// board becomes the last one checked.
MenKeys keys_since_checked(const Position& pos, __m512i bytes) {
    CheckedBoard& checked = pos.checked;
    MenKeys keys{checked.key, checked.pawn_key};
    for (Bitboard changed = _mm512_cmpneq_epi8_mask(bytes, _mm512_loadu_si512(checked.codes)); changed;) {
        const Square s = bit_pop(changed);
        keys.toggle(checked.codes[s], s);
        keys.toggle(pos.board[s], s);
    }
    _mm512_storeu_si512(checked.codes, bytes);
    checked.key = keys.key;
    checked.pawn_key = keys.pawn_key;
    return keys;
}
#endif

// A board that passed the ordered scan becomes the last one checked, its
// sums recomputed in full, so that a passing path that went wrong costs one
// slow check and no more.
void remember_board(const Position& pos) {
#ifdef TORVANE_CHECK_VECTORS
    MenKeys keys;
    for (Square s = 0; s < 64; s++) {
        pos.checked.codes[s] = uint8_t(pos.board[s]);
        keys.toggle(pos.board[s], s);
    }
    pos.checked.key = keys.key;
    pos.checked.pawn_key = keys.pawn_key;
#else
    (void)pos;
#endif
}

// Every man stands on the board under its code and every other square is
// empty; and the sums of the men's keys. Needs the piece sets disjoint,
// their union the occupied set.
bool board_fits_sets(const Position& pos, MenKeys& keys) {
#ifdef TORVANE_CHECK_VECTORS
    const __m512i bytes = board_bytes(pos.board);
    if (!bytes_fit_sets(pos, bytes)) return false;
    keys = keys_since_checked(pos, bytes);
    return true;
#else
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
#endif
}

// Strictly stronger than the ordered scan: when this passes, so would every
// test of the scan. It writes nothing but the last board checked.
bool passes_quickly(const Position& pos) {
    const Bitboard* bb = pos.bitboards;
    Bitboard white = bb[2] | bb[4] | bb[6] | bb[8] | bb[10] | bb[12];
    Bitboard black = bb[3] | bb[5] | bb[7] | bb[9] | bb[11] | bb[13];
    if (white != bb[WHITE_PIECES] || black != bb[BLACK_PIECES] || (white & black) || pos.occupied != (white | black))
        return false;
    MenKeys keys;
    if (!counts_fit_sets(pos) || !board_fits_sets(pos, keys)) return false;

    // With every count within its limit, a code's part of the material key
    // is its running total at that count.
    uint64_t material_key = 0;
    for (Piece c = WHITE_PAWN; c <= BLACK_KING; c++) material_key ^= zobrist_material_total[c][pos.counts[c]];
    const PositionState* st = pos.state;
    if (st->key != (keys.key ^ side_rights_ep_key(pos)) || st->pawn_key != keys.pawn_key ||
        st->material_key != material_key)
        return false;

    if (bb[WHITE_KING] == 0 || bb[BLACK_KING] == 0) return false;
    if ((bb[WHITE_PAWN] | bb[BLACK_PAWN]) & PAWN_FORBIDDEN_RANKS) return false;
    return !king_of_side_not_to_move_attacked(pos) && !kings_touch(pos);
}

bool fail(const std::string& message) {
    err_line(message);
    return false;
}

std::string letter(Piece c) { return std::string(1, piece_letters[c]); }

std::string bitboard_message(Piece c) { return "Wrong bitboard[" + letter(c) + "]"; }

std::string square_message(Piece c, Square s) { return bitboard_message(c) + "sq=" + square_names[s]; }

// The ordered scan: every test in a fixed order, reporting the first failure.
bool scan_in_order(const Position& pos) {
    const Bitboard* bb = pos.bitboards;
    uint64_t key = 0, pawn_key = 0, material_key = 0;
    int seen[14] = {};
    bool too_many = false;

    for (Square s = 0; s < 64; s++) {
        Bitboard bit = square_bit(s);
        Piece c = pos.board[s];
        if (c != PIECE_NONE) {
            if (c < WHITE_PAWN || c > BLACK_KING) return fail("Wrong board sq=" + square_names[s]);
            key ^= zobrist_psq[c][s];
            if (c == WHITE_PAWN || c == BLACK_PAWN) pawn_key ^= zobrist_psq[c][s];
            if (++seen[c] <= MATERIAL_KEY_COUNTS)
                material_key ^= zobrist_material[c][seen[c]];
            else
                too_many = true;  // the count tests below report it
            Color k = piece_color(c);
            if (!(bb[k] & bit)) return fail(square_message(k, s));
            if (bb[k ^ 1] & bit) return fail(square_message(k ^ 1, s));
            if (!(bb[c] & bit)) return fail(square_message(c, s));
            if (!(pos.occupied & bit)) return fail("Wrong occupied sq=" + square_names[s]);
            for (Piece d = WHITE_PAWN; d <= BLACK_KING; d++)
                if (d != c && (bb[d] & bit)) return fail(square_message(d, s));
        } else {
            for (Piece d = WHITE_PIECES; d <= BLACK_KING; d++)
                if (bb[d] & bit) return fail("Wrong bitboard(1)[" + letter(d) + "]sq=" + square_names[s]);
            if (pos.occupied & bit) return fail("Wrong occupied sq=" + square_names[s]);
        }
    }

    key ^= side_rights_ep_key(pos);
    const PositionState* st = pos.state;
    if (st->key != key) return fail("Wrong key");
    if (st->pawn_key != pawn_key) return fail("Wrong pawn key");
    if (!too_many && st->material_key != material_key) return fail("Wrong material key");

    for (Piece c : {WHITE_KING, BLACK_KING})
        if (bb[c] == 0 || bit_count(bb[c]) != 1 || pos.counts[c] != 1) return fail(bitboard_message(c));
    for (Piece c : {WHITE_PAWN, BLACK_PAWN})
        if ((bb[c] && bit_count(bb[c]) != pos.counts[c]) || pos.counts[c] > MAX_PAWNS) return fail(bitboard_message(c));
    if ((bb[WHITE_PAWN] | bb[BLACK_PAWN]) & PAWN_FORBIDDEN_RANKS) return fail("Wrong position (pawn)");
    if (king_of_side_not_to_move_attacked(pos)) return fail("Wrong position (the king is attacked)");
    if (kings_touch(pos)) return fail("Wrong position (kings are neighbor)");
    for (Piece c = WHITE_KNIGHT; c <= BLACK_QUEEN; c++) {
        int limit = c >= WHITE_QUEEN ? MAX_QUEENS : MAX_MINORS_AND_ROOKS;
        if ((bb[c] && bit_count(bb[c]) != pos.counts[c]) || pos.counts[c] > limit) return fail(bitboard_message(c));
    }
    for (Piece c : {WHITE_PIECES, BLACK_PIECES})
        if (bit_count(bb[c]) != pos.counts[c] || pos.counts[c] > MAX_MEN_PER_COLOR) return fail(bitboard_message(c));
    return true;
}

}  // namespace

bool Position::is_consistent() const {
    if (passes_quickly(*this)) return true;
    if (!scan_in_order(*this)) return false;
    remember_board(*this);
    return true;
}
