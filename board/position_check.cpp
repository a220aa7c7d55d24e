// The full consistency check, run after every make and unmake. The passing
// path works on whole bitboards: the counts against the sets' sizes, the
// board against the sets (in either form of board/position_check.h), then
// the three keys from the men's sums. Any disagreement falls back to the
// ordered square scan, which decides the result and names the first failing
// test exactly.
#include "board/position_check.h"

#include <string>

#include "board/output.h"
#include "board/position.h"
#include "board/position_check_vectors.h"

namespace {

constexpr int MATERIAL_KEY_COUNTS = 16;  // zobrist_material covers counts 1..16

constexpr Bitboard PAWN_FORBIDDEN_RANKS = 0xFF000000000000FFULL;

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

using BoardFitsSets = bool (*)(const Position&, MenKeys&);

// The passing path around either form of the board test; it writes nothing
// but what the board test writes.
template <BoardFitsSets board_fits_sets>
bool passes_quickly(const Position& pos) {
    const Bitboard* bb = pos.bitboards;
    MenKeys keys;
    if (!sets_fit_counts(pos) || !board_fits_sets(pos, keys)) return false;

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

// Each build instantiates the passing path once, here, so that it compiles
// into the check itself.
#ifdef TORVANE_CHECK_VECTORS
bool Position::is_consistent() const {
    if (passes_quickly<board_fits_sets_vectors>(*this)) return true;
    if (!scan_in_order(*this)) return false;
    // A board that passed only the ordered scan becomes the last one
    // checked, so the next vector test looks up only what changed.
    remember_board_vectors(*this);
    return true;
}
#else
bool Position::is_consistent() const {
    return passes_quickly<board_fits_sets_portable>(*this) || scan_in_order(*this);
}
#endif
