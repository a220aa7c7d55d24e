// Material entries depend on the twelve piece counts only, never on squares,
// so one entry serves every position with the same material.
#include "eval/material.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Reduces a position to two SideCounts records and derives a whole MaterialEntry from them. The
// flag and scale helpers take a side and its opponent, and material_entry_compute calls them once
// in each order, so both colours follow the same rules. Scores are white minus black. evaluate
// starts its sums from mg and eg, blends them by phase, and the king safety term reads the side
// flags.
constexpr int PAWN_MG = 70, KNIGHT_MG = 324, BISHOP_MG = 326, ROOK_MG = 500, QUEEN_MG = 975;
constexpr int PAWN_EG = 90, KNIGHT_EG = 314, BISHOP_EG = 316, ROOK_EG = 500, QUEEN_EG = 975;
constexpr int IMBALANCE_BONUS = 30;
constexpr int BISHOP_PAIR_MG = 50, BISHOP_PAIR_EG = 70;
// Both sides' pieces at the start of a game: 2 + 2 + 2 * 2 + 4 = 12 each.
constexpr int FULL_PHASE_WEIGHT = 24;

struct SideCounts {
    int P, N, B, R, Q;
    int M;  // men other than the king
    int W;  // piece weight N + B + 2R + 4Q
    int H;  // heavy weight R + 2Q
};

// Adding c to a white piece code gives the same piece of colour c, because black codes are one
// higher.
SideCounts side_counts(const Position& pos, Color c) {
    SideCounts s;
    s.P = pos.counts[WHITE_PAWN + c];
    s.N = pos.counts[WHITE_KNIGHT + c];
    s.B = pos.counts[WHITE_BISHOP + c];
    s.R = pos.counts[WHITE_ROOK + c];
    s.Q = pos.counts[WHITE_QUEEN + c];
    s.M = s.P + s.N + s.B + s.R + s.Q;
    s.W = s.N + s.B + 2 * s.R + 4 * s.Q;
    s.H = s.R + 2 * s.Q;
    return s;
}

// The kind of a side with one man against the bare king: bishop, knight or
// pawn, given as the three kinds in that order.
EndgameKind lone_man_kind(const SideCounts& s, EndgameKind bishop, EndgameKind knight, EndgameKind pawn) {
    // The caller ensures s.M == 1, so at most one test matches; a lone rook or queen falls through
    // to ENDGAME_NONE.
    if (s.B == 1) return bishop;
    if (s.N == 1) return knight;
    if (s.P == 1) return pawn;
    return ENDGAME_NONE;
}

// One man each: Q, R, B or N against the same piece or a pawn, and a pawn
// against Q, R, B or N.
EndgameKind one_against_one_kind(const SideCounts& w, const SideCounts& b) {
    // Columns are White's queen, rook, bishop, knight and pawn counts, then Black's. All ten must
    // match, so unequal pieces such as queen against rook find no row.
    struct Row { int wq, wr, wb, wn, wp, bq, br, bb, bn, bp; EndgameKind kind; };
    static constexpr Row rows[] = {
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, ENDGAME_KQKQ}, {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, ENDGAME_KQKP},
        {0, 0, 0, 0, 1, 1, 0, 0, 0, 0, ENDGAME_KPKQ}, {0, 1, 0, 0, 0, 0, 1, 0, 0, 0, ENDGAME_KRKR},
        {0, 1, 0, 0, 0, 0, 0, 0, 0, 1, ENDGAME_KRKP}, {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, ENDGAME_KPKR},
        {0, 0, 1, 0, 0, 0, 0, 1, 0, 0, ENDGAME_KBKB}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 1, ENDGAME_KBKP},
        {0, 0, 0, 0, 1, 0, 0, 1, 0, 0, ENDGAME_KPKB}, {0, 0, 0, 1, 0, 0, 0, 0, 1, 0, ENDGAME_KNKN},
        {0, 0, 0, 1, 0, 0, 0, 0, 0, 1, ENDGAME_KNKP}, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, ENDGAME_KPKN},
    };
    for (const Row& r : rows)
        if (w.Q == r.wq && w.R == r.wr && w.B == r.wb && w.N == r.wn && w.P == r.wp && b.Q == r.bq &&
            b.R == r.br && b.B == r.bb && b.N == r.bn && b.P == r.bp)
            return r.kind;
    return ENDGAME_NONE;
}

// The branches test disjoint pairs of man counts, so their order does not matter. A side with
// three or more men besides its king always yields ENDGAME_NONE. Since M is fixed in each branch,
// checking one man of each expected kind settles the whole material.
EndgameKind endgame_kind(const SideCounts& w, const SideCounts& b) {
    if (w.M == 0 && b.M == 0) return ENDGAME_KK;
    if (w.M == 1 && b.M == 0) return lone_man_kind(w, ENDGAME_KBK, ENDGAME_KNK, ENDGAME_KPK);
    if (w.M == 0 && b.M == 1) return lone_man_kind(b, ENDGAME_KKB, ENDGAME_KKN, ENDGAME_KKP);
    if (w.M == 1 && b.M == 1) return one_against_one_kind(w, b);
    if (w.M == 2 && b.M == 0) {
        if (w.B == 1 && w.P == 1) return ENDGAME_KBPK;
        if (w.N == 1 && w.P == 1) return ENDGAME_KNPK;
        return ENDGAME_NONE;
    }
    if (w.M == 0 && b.M == 2) {
        if (b.B == 1 && b.P == 1) return ENDGAME_KKBP;
        if (b.N == 1 && b.P == 1) return ENDGAME_KKNP;
        return ENDGAME_NONE;
    }
    if (w.M == 2 && b.M == 1) {
        if (w.R == 1 && w.P == 1 && b.R == 1) return ENDGAME_KRPKR;
        if (w.B == 1 && w.P == 1 && b.B == 1) return ENDGAME_KBPKB;
        return ENDGAME_NONE;
    }
    if (w.M == 1 && b.M == 2) {
        if (w.R == 1 && b.R == 1 && b.P == 1) return ENDGAME_KRKRP;
        if (w.B == 1 && b.B == 1 && b.P == 1) return ENDGAME_KBKBP;
        return ENDGAME_NONE;
    }
    return ENDGAME_NONE;
}

// The flags describe x, with y as its opponent.
SideFlags side_flags_of(const SideCounts& x, const SideCounts& y) {
    SideFlags flags = 0;
    // Also true without any bishop, so a side with pawns alone gets SIDE_BISHOPS_PAWNS too.
    bool bishops_and_pawns_only = x.N == 0 && x.R == 0 && x.Q == 0;
    bool y_has_piece = y.M > y.P;
    if (bishops_and_pawns_only && x.P >= 1) flags |= SIDE_BISHOPS_PAWNS;
    if (bishops_and_pawns_only && x.B <= 1 && x.P >= 1 && y_has_piece) flags |= SIDE_ONE_BISHOP_PAWNS;
    if (x.N == 1 && x.P == 1 && x.M == 2 && y_has_piece) flags |= SIDE_KNIGHT_PAWN;
    // Set on the side whose king is in danger, not on the attacker. A second queen counts as the
    // other piece.
    if (y.Q >= 1 && y.N + y.B + y.R + y.Q >= 2) flags |= SIDE_KING_DANGER;
    return flags;
}

// The share in sixteenths of X's advantage that its material can realise.
int scale_of(const SideCounts& x, const SideCounts& y) {
    if (x.P == 0) {
        // A lone bishop or knight cannot win without pawns.
        if (x.W == 1) return 0;
        // Two knights keep a sliver of winning chances only when the opponent has pawns and no
        // pieces, because a spare pawn move can remove the stalemate.
        if (x.N == 2 && x.W == 2) return (y.P >= 1 && y.W == 0) ? 1 : 0;
        if (x.B == 2 && x.W == 2 && y.W == 1 && y.N == 1) return 8;
        // Full scale needs a lead of two weight units or more than a queen's heavy weight. A rook
        // against a knight leads by 2 - 1 = 1 and gets 2 sixteenths; against a bare king it leads
        // by 2 and gets 16.
        return (x.W - y.W >= 2 || x.H > 2) ? 16 : 2;
    }
    if (x.P == 1) {
        // The weight of the cheapest piece the opponent could give up for the last pawn. Adding it
        // to x.W compares the sides after that trade: rook and pawn against rook gives 2 + 2 - 2 =
        // 2, full scale. Without such a piece to give, the scale is full at once.
        int k;
        if (y.N + y.B > 0)
            k = 1;
        else if (y.R > 0)
            k = 2;
        else
            return 16;
        // Once the pawn is gone, what remains cannot force a win.
        if (x.W == 1 || (x.N == 2 && x.W == 2)) return 4;
        return ((x.W + k) - y.W >= 2 || x.H > 2) ? 16 : 8;
    }
    return 16;
}

int piece_value_mg(const SideCounts& s) {
    return KNIGHT_MG * s.N + BISHOP_MG * s.B + ROOK_MG * s.R + QUEEN_MG * s.Q;
}

}  // namespace

void material_entry_compute(const Position& pos, MaterialEntry& entry) {
    const SideCounts w = side_counts(pos, WHITE);
    const SideCounts b = side_counts(pos, BLACK);

    entry.key = pos.state->material_key;
    entry.kind = endgame_kind(w, b);

    entry.flags = 0;
    // Counts cannot show square colours, so this marks only material in which the bishops may
    // stand on opposite colours.
    if (w.N + w.R + w.Q == 0 && b.N + b.R + b.Q == 0 && w.B == 1 && b.B == 1 && std::abs(w.P - b.P) <= 2)
        entry.flags |= MATERIAL_OPPOSITE_BISHOPS;

    entry.side_flags[WHITE] = side_flags_of(w, b);
    entry.side_flags[BLACK] = side_flags_of(b, w);

    entry.scale[WHITE] = int8_t(scale_of(w, b));
    entry.scale[BLACK] = int8_t(scale_of(b, w));
    // Equal queens or rooks would otherwise get 2 for each side from scale_of.
    if (entry.kind == ENDGAME_KQKQ || entry.kind == ENDGAME_KRKR) entry.scale[WHITE] = entry.scale[BLACK] = 0;

    int weight = w.W + b.W;
    // Runs from 0 with all pieces on to 256 with none, and adding 12 rounds to nearest: weight 23
    // gives (256 + 12) / 24 = 11. The max keeps extra promoted pieces from making it negative.
    entry.phase = int16_t((std::max(0, FULL_PHASE_WEIGHT - weight) * 256 + 12) / FULL_PHASE_WEIGHT);

    int dp = w.P - b.P, dn = w.N - b.N, db = w.B - b.B, dr = w.R - b.R, dq = w.Q - b.Q;
    int mg = PAWN_MG * dp + KNIGHT_MG * dn + BISHOP_MG * db + ROOK_MG * dr + QUEEN_MG * dq;
    int eg = PAWN_EG * dp + KNIGHT_EG * dn + BISHOP_EG * db + ROOK_EG * dr + QUEEN_EG * dq;

    int white_pieces = piece_value_mg(w), black_pieces = piece_value_mg(b);
    // Rewards pieces held against more pawns: a knight against three pawns scores 324 - 210 + 30 =
    // 144 in the opening.
    if (white_pieces > black_pieces && b.P > w.P) {
        mg += IMBALANCE_BONUS;
        eg += IMBALANCE_BONUS;
    } else if (black_pieces > white_pieces && w.P > b.P) {
        mg -= IMBALANCE_BONUS;
        eg -= IMBALANCE_BONUS;
    }

    // The pair is judged by count alone, and when both sides have it the bonuses cancel.
    if (w.B >= 2) {
        mg += BISHOP_PAIR_MG;
        eg += BISHOP_PAIR_EG;
    }
    if (b.B >= 2) {
        mg -= BISHOP_PAIR_MG;
        eg -= BISHOP_PAIR_EG;
    }

    entry.mg = int16_t(mg);
    entry.eg = int16_t(eg);
}
