// King safety, an opening-only term for a king whose opponent keeps a queen
// and another piece: the pawn shield in front of the king (or of the square
// it can still castle to), enemy pawns storming the three files around it,
// and the pieces aimed at its neighbourhood.
#include <algorithm>

#include "eval/geometry.h"
#include "eval/terms.h"

namespace {

const int32_t pawn_storm_penalty[3] = {10, 20, 30};
const int32_t king_attack_weight[16] = {0, 0, 128, 192, 224, 240, 248, 252, 254, 255, 256, 256, 256, 256, 256, 256};
constexpr int MAX_COUNTED_ATTACKERS = 15;
constexpr int ATTACK_SCALE = 20;
constexpr int FULL_SHIELD_FILE = 36;  // 6 squared: a shield pawn on the second rank
constexpr int SHELTER_FLOOR = 11;     // a perfect shield still counts one pawn on the third rank

// 7 minus the relative rank of c's nearest own pawn on the file at or ahead of
// rank r; 0 when there is none.
int shield_depth(const Position& pos, int file, int r, Color c) {
    Bitboard level_or_ahead = ranks_ahead(c, r) | rank_masks[r];
    Bitboard pawns = pos.bitboards[WHITE_PAWN + c] & file_masks[file] & level_or_ahead;
    if (!pawns) return 0;
    Square nearest = c == WHITE ? bit_scan(pawns) : bit_scan_reverse(pawns);
    return 7 - relative_rank(c, nearest);
}

int shield_gap(const Position& pos, int file, int r, Color c) {
    int d = shield_depth(pos, file, r, c);
    return FULL_SHIELD_FILE - d * d;
}

int storm_around(const Position& pos, int f, Color c) {
    int storm = pawn_storm_file(pos, f, c);
    if (f > 0) storm += pawn_storm_file(pos, f - 1, c);
    if (f < 7) storm += pawn_storm_file(pos, f + 1, c);
    return storm;
}

int king_term(const Position& pos, const EvalScratch& scratch, Color c) {
    Square k = bit_scan(pos.bitboards[WHITE_KING + c]);
    int s0 = king_shelter(pos, k, c);
    int best = s0;
    int castling = pos.state->castling;
    int short_right = c == WHITE ? CASTLE_WHITE_SHORT : CASTLE_BLACK_SHORT;
    int long_right = c == WHITE ? CASTLE_WHITE_LONG : CASTLE_BLACK_LONG;
    if (castling & short_right) best = std::min(best, king_shelter(pos, c == WHITE ? G1 : G8, c));
    if (castling & long_right) best = std::min(best, king_shelter(pos, c == WHITE ? B1 : B8, c));
    int shelter = (best + s0) / 2;
    int storm = storm_around(pos, square_file(k), c);
    int attackers = std::min(scratch.attackers[c], MAX_COUNTED_ATTACKERS);
    int attack = king_attack_weight[attackers] * scratch.attack_units[c] * ATTACK_SCALE / 256;
    return -shelter - storm - attack;
}

}  // namespace

int pawn_storm_file(const Position& pos, int file, Color c) {
    Bitboard enemy = pos.bitboards[WHITE_PAWN + (c ^ 1)] & file_masks[file];
    if (!enemy) return 0;
    // The enemy pawn nearest to c's first rank, ranked from the enemy's side.
    Square nearest = c == WHITE ? bit_scan(enemy) : bit_scan_reverse(enemy);
    int t = relative_rank(c ^ 1, nearest);
    return (t >= 3 && t <= 5) ? pawn_storm_penalty[t - 3] : 0;
}

int king_shelter(const Position& pos, Square s, Color c) {
    int f = square_file(s), r = square_rank(s);
    int v = 2 * shield_gap(pos, f, r, c);
    if (f > 0) v += shield_gap(pos, f - 1, r, c);
    if (f < 7) v += shield_gap(pos, f + 1, r, c);
    if (v == 0) v = SHELTER_FLOOR;
    return v + storm_around(pos, f, c);
}

void eval_king_safety(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry) {
    int white = (entry.side_flags[WHITE] & SIDE_KING_DANGER) ? king_term(pos, scratch, WHITE) : 0;
    int black = (entry.side_flags[BLACK] & SIDE_KING_DANGER) ? king_term(pos, scratch, BLACK) : 0;
    scratch.mg += white - black;
}
