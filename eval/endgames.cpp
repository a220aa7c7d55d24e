// Each recogniser computes a value for the strong side and returns it from
// the side to move's view. The dispatch identifies the ending by the number
// of men and the absolute material difference alone.
#include "eval/endgames.h"

#include <algorithm>
#include <cstdlib>

#include "eval/geometry.h"

namespace {

// Scores positions of up to four men by fixed rules instead of the full evaluation.
// eval_known_endgame picks a recogniser, which finds the strong side with ending_of, takes
// penalties off a base value and lets from_mover set the sign. A true result ends evaluate at
// once, while false sends the position on to the general terms. The piece values here serve as
// identifiers as well as weights, since the dispatch switches on their sums and differences.
constexpr int PAWN_VALUE = 70, KNIGHT_VALUE = 324, BISHOP_VALUE = 326, ROOK_VALUE = 500, QUEEN_VALUE = 975;

// Each base exceeds the largest penalty its recogniser can subtract, so a win stays positive
// before the sign is set: the lowest KRK value is 1475 - 70 * 3 - 35 * 7 = 1020.
constexpr int KRK_BASE = 1475, KQK_BASE = 1950, KBNK_BASE = 1299, KBBK_BASE = 1301;
constexpr int KRRK_BASE = 2450, KQRK_BASE = 2855, KQQK_BASE = 2925;
constexpr int EDGE_WEIGHT = 70, KING_DISTANCE_WEIGHT = 35;

struct Ending {
    Color strong;
    Square lone_king, strong_king;
    bool lone_to_move;
    int king_distance;
};

// Expects exactly one side to have men besides its king. The piece totals include the king, so a
// total above 1 marks the strong side.
Ending ending_of(const Position& pos) {
    Ending e;
    e.strong = pos.counts[WHITE_PIECES] > 1 ? WHITE : BLACK;
    e.lone_king = bit_scan(pos.bitboards[WHITE_KING + (e.strong ^ 1)]);
    e.strong_king = bit_scan(pos.bitboards[WHITE_KING + e.strong]);
    e.lone_to_move = pos.side != e.strong;
    e.king_distance = square_distance(e.lone_king, e.strong_king);
    return e;
}

int from_mover(const Ending& e, int v) { return e.lone_to_move ? -v : v; }

int edge_distance(Square s) {
    int f = square_file(s), r = square_rank(s);
    return std::min(std::min(f, 7 - f), std::min(r, 7 - r));
}

// King steps to the nearest corner, 0 to 3: a4 gives max(0, 3) = 3 although it lies on the edge.
int corner_distance(Square s) {
    int f = square_file(s), r = square_rank(s);
    return std::max(std::min(f, 7 - f), std::min(r, 7 - r));
}

// The strong side's men in `pieces` that stand next to the lone king and are
// not guarded by their own king: the lone king can take one of them.
bool lone_king_takes(const Ending& e, Bitboard pieces) {
    Bitboard adjacent = pieces & king_attack_table[e.lone_king];
    // With the lone king on e8 and a rook on d7, a strong king on c6 guards the rook and the
    // result is false; from a1 it does not, and the result is true.
    return adjacent && !(adjacent & king_attack_table[e.strong_king]);
}

Bitboard strong_men(const Position& pos, const Ending& e, PieceKind kind) {
    return pos.bitboards[make_piece(e.strong, kind)];
}

}  // namespace

int material_balance(const Position& pos) {
    int balance = 0;
    for (Color c : {WHITE, BLACK}) {
        int v = PAWN_VALUE * pos.counts[WHITE_PAWN + c] + KNIGHT_VALUE * pos.counts[WHITE_KNIGHT + c] +
                BISHOP_VALUE * pos.counts[WHITE_BISHOP + c] + ROOK_VALUE * pos.counts[WHITE_ROOK + c] +
                QUEEN_VALUE * pos.counts[WHITE_QUEEN + c];
        balance += c == WHITE ? v : -v;
    }
    return pos.side == WHITE ? balance : -balance;
}

int eval_krk(const Position& pos) {
    Ending e = ending_of(pos);
    // Losing the rook leaves bare kings, a draw. With the strong side to move the rook can still
    // step away, so the test applies only when the lone king moves.
    if (e.lone_to_move && lone_king_takes(e, strong_men(pos, e, ROOK))) return 0;
    return from_mover(e, KRK_BASE - EDGE_WEIGHT * edge_distance(e.lone_king) - KING_DISTANCE_WEIGHT * e.king_distance);
}

int eval_kqk(const Position& pos) {
    Ending e = ending_of(pos);
    // The side to move needs no test: a queen next to the lone king gives check, so legal play
    // never reaches this with the strong side to move.
    if (lone_king_takes(e, strong_men(pos, e, QUEEN))) return 0;
    return from_mover(e, KQK_BASE - EDGE_WEIGHT * edge_distance(e.lone_king) - KING_DISTANCE_WEIGHT * e.king_distance);
}

int eval_kbnk(const Position& pos) {
    Ending e = ending_of(pos);
    Bitboard bishops = strong_men(pos, e, BISHOP), knights = strong_men(pos, e, KNIGHT);
    if (e.lone_to_move && lone_king_takes(e, bishops | knights)) return 0;
    // Mate is only possible in a corner of the bishop's colour.
    Square bishop = bit_scan(bishops);
    // a1 is dark with file + rank = 0, so an odd sum means a light square.
    bool light = ((square_file(bishop) + square_rank(bishop)) & 1) != 0;
    // A lone king on a8 facing a dark bishop is 7 steps from both a1 and h8, costing 490, so the
    // score pushes it out of the wrong corner.
    int c = light ? std::min(square_distance(e.lone_king, A8), square_distance(e.lone_king, H1))
                  : std::min(square_distance(e.lone_king, A1), square_distance(e.lone_king, H8));
    return from_mover(e, KBNK_BASE - EDGE_WEIGHT * c - KING_DISTANCE_WEIGHT * e.king_distance);
}

int eval_kbbk(const Position& pos) {
    Ending e = ending_of(pos);
    Bitboard bishops = strong_men(pos, e, BISHOP);
    Square first = bit_scan(bishops), second = bit_scan_reverse(bishops);
    // Bishops on one square colour cannot mate a bare king.
    if (same_square_colour(first, second)) return 0;
    if (e.lone_to_move && lone_king_takes(e, bishops)) return 0;
    // The weights swap roles here: king distance costs 70 a step and corner distance 35.
    return from_mover(e, KBBK_BASE - EDGE_WEIGHT * e.king_distance - KING_DISTANCE_WEIGHT * corner_distance(e.lone_king));
}

int eval_krrk(const Position& pos) {
    Ending e = ending_of(pos);
    // King distance is left out, as two rooks can force mate without their king.
    return from_mover(e, KRRK_BASE - KING_DISTANCE_WEIGHT * edge_distance(e.lone_king));
}

int eval_kqrk(const Position& pos) {
    Ending e = ending_of(pos);
    Square queen = bit_scan(strong_men(pos, e, QUEEN)), rook = bit_scan(strong_men(pos, e, ROOK));
    // Men closer to the lone king score higher: distances 2 and 3 give 2855 - 35 * 5 = 2680.
    return from_mover(e, KQRK_BASE - KING_DISTANCE_WEIGHT * (square_distance(e.lone_king, queen) +
                                                             square_distance(e.lone_king, rook)));
}

int eval_kqqk(const Position& pos) {
    Ending e = ending_of(pos);
    Bitboard queens = strong_men(pos, e, QUEEN);
    Square first = bit_scan(queens), second = bit_scan_reverse(queens);
    return from_mover(e, KQQK_BASE - KING_DISTANCE_WEIGHT * (square_distance(e.lone_king, first) +
                                                             square_distance(e.lone_king, second)));
}

bool eval_known_endgame(const Position& pos, int& score) {
    const int men = pos.counts[WHITE_PIECES] + pos.counts[BLACK_PIECES];
    if (men > 4) return false;
    // The sign is dropped because each recogniser finds the strong side itself.
    const int m = std::abs(material_balance(pos));
    if (men == 2) {
        score = 0;
        return true;
    }
    if (men == 3) {
        switch (m) {
            case KNIGHT_VALUE: case BISHOP_VALUE: score = 0; return true;
            case ROOK_VALUE: score = eval_krk(pos); return true;
            case QUEEN_VALUE: score = eval_kqk(pos); return true;
            default: return false;
        }
    }
    // The sums must stay distinct from every other four-man difference. Queen against bishop is
    // 649 and queen against knight 651, just missing 648, 650 and 652, so recheck these cases
    // after changing any piece value.
    switch (m) {
        // A zero difference means one man each of the same kind, so counting White's pieces is
        // enough.
        case 0:
            // One equal piece each is a draw; a pawn each is left to the evaluation.
            if (pos.counts[WHITE_KNIGHT] + pos.counts[WHITE_BISHOP] + pos.counts[WHITE_ROOK] +
                    pos.counts[WHITE_QUEEN] == 0)
                return false;
            score = 0;
            return true;
        // Two knights cannot force mate against a bare king.
        case 2 * KNIGHT_VALUE: score = 0; return true;
        case KNIGHT_VALUE + BISHOP_VALUE: score = eval_kbnk(pos); return true;
        case 2 * BISHOP_VALUE: score = eval_kbbk(pos); return true;
        case 2 * ROOK_VALUE: score = eval_krrk(pos); return true;
        case QUEEN_VALUE + ROOK_VALUE: score = eval_kqrk(pos); return true;
        case 2 * QUEEN_VALUE: score = eval_kqqk(pos); return true;
        default: return false;
    }
}
