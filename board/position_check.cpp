// The full consistency check, run after every make and unmake. The passing
// path works on whole bitboards and walks only the men (about 32 squares),
// recomputing the three keys in the same pass; any disagreement falls back
// to the ordered square scan, which decides the result and names the first
// failing test exactly.
#include <string>

#include "board/output.h"
#include "board/position.h"

namespace {

constexpr int MAX_PAWNS = 8;
constexpr int MAX_MINORS_AND_ROOKS = 10;
constexpr int MAX_QUEENS = 9;
constexpr int MAX_MEN_PER_COLOR = 16;
constexpr int MATERIAL_KEY_COUNTS = 16;  // zobrist_material covers counts 1..16

constexpr Bitboard PAWN_FORBIDDEN_RANKS = 0xFF000000000000FFULL;

int count_limit(Piece c) {
    switch (piece_kind(c)) {
        case PAWN: return MAX_PAWNS;
        case QUEEN: return MAX_QUEENS;
        case KING: return 1;
        default: return MAX_MINORS_AND_ROOKS;
    }
}

uint64_t side_rights_ep_key(const Position& pos) {
    const PositionState* st = pos.state;
    uint64_t key = 0;
    if (pos.side == BLACK) key ^= zobrist_side;
    for (int right = CASTLE_WHITE_SHORT; right <= CASTLE_BLACK_LONG; right <<= 1)
        if (st->castling & right) key ^= zobrist_castle[right];
    if (st->ep_square != SQUARE_NONE) key ^= zobrist_ep[st->ep_square];
    return key;
}

bool king_of_side_not_to_move_attacked(const Position& pos) {
    Color t = pos.side, v = t ^ 1;
    Square q = bit_scan(pos.bitboards[WHITE_KING + v]);
    Bitboard queens = pos.bitboards[WHITE_QUEEN + t];
    return (rook_attacks(q, pos.occupied) & (pos.bitboards[WHITE_ROOK + t] | queens)) ||
           (bishop_attacks(q, pos.occupied) & (pos.bitboards[WHITE_BISHOP + t] | queens)) ||
           (knight_attack_table[q] & pos.bitboards[WHITE_KNIGHT + t]) ||
           (pawn_attack_table[v][q] & pos.bitboards[WHITE_PAWN + t]);
}

bool kings_touch(const Position& pos) {
    return king_attack_table[bit_scan(pos.bitboards[WHITE_KING])] & pos.bitboards[BLACK_KING];
}

// Strictly stronger than the ordered scan: when this passes, so would every
// test of the scan. It writes nothing.
bool passes_quickly(const Position& pos) {
    const Bitboard* bb = pos.bitboards;
    Bitboard white = bb[2] | bb[4] | bb[6] | bb[8] | bb[10] | bb[12];
    Bitboard black = bb[3] | bb[5] | bb[7] | bb[9] | bb[11] | bb[13];
    if (white != bb[WHITE_PIECES] || black != bb[BLACK_PIECES] || (white & black) || pos.occupied != (white | black))
        return false;
    int men = bit_count(pos.occupied);
    if (men != pos.counts[WHITE_PIECES] + pos.counts[BLACK_PIECES] || pos.counts[WHITE_PIECES] != bit_count(white) ||
        pos.counts[WHITE_PIECES] > MAX_MEN_PER_COLOR || pos.counts[BLACK_PIECES] > MAX_MEN_PER_COLOR)
        return false;

    uint64_t key = 0, pawn_key = 0, material_key = 0;
    int listed = 0;
    for (Piece c = WHITE_PAWN; c <= BLACK_KING; c++) {
        int n = bit_count(bb[c]);
        if (n != pos.counts[c] || n > count_limit(c)) return false;
        listed += n;
        int k = 0;
        for (Bitboard b = bb[c]; b;) {
            Square s = bit_pop(b);
            if (pos.board[s] != c) return false;
            key ^= zobrist_psq[c][s];
            material_key ^= zobrist_material[c][++k];
        }
        if (c == BLACK_PAWN) pawn_key = key;
    }
    // The sets are disjoint exactly when their sizes add up to the union's.
    if (listed != men) return false;
    // Every man was found on the board; no other square may hold anything.
    int on_board = 0;
    for (int s = 0; s < 64; s++) on_board += pos.board[s] != PIECE_NONE;
    if (on_board != men) return false;

    const PositionState* st = pos.state;
    if (st->key != (key ^ side_rights_ep_key(pos)) || st->pawn_key != pawn_key || st->material_key != material_key)
        return false;
    if (bb[WHITE_KING] == 0 || bb[BLACK_KING] == 0) return false;
    if ((bb[WHITE_PAWN] | bb[BLACK_PAWN]) & PAWN_FORBIDDEN_RANKS) return false;
    if (king_of_side_not_to_move_attacked(pos) || kings_touch(pos)) return false;
    return true;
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

bool Position::is_consistent() const { return passes_quickly(*this) || scan_in_order(*this); }
