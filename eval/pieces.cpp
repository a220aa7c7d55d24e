// Piece terms. eval_patterns is a fixed list of single-square tests for
// well-known bad configurations. eval_pieces computes each piece's attack set
// once and uses it for mobility, king attackers and the attacked-square sets
// that the king-safety and passed-pawn terms read later.
#include <algorithm>
#include <cstdlib>

#include "eval/geometry.h"
#include "eval/terms.h"

namespace {

constexpr int TRAPPED_BISHOP = 100;
constexpr int CORNERED_BISHOP = 50;
constexpr int BLOCKED_BISHOP_MG = 50;
constexpr int SHUT_IN_ROOK_MG = 50;

constexpr int KNIGHT_MOBILITY = 4, KNIGHT_MOBILITY_BASE = 4;
constexpr int BISHOP_MOBILITY = 5, BISHOP_MOBILITY_BASE = 6;
constexpr int ROOK_MOBILITY_MG = 2, ROOK_MOBILITY_EG = 4, ROOK_MOBILITY_BASE = 7;
constexpr int ROOK_OWN_PAWN_FILE = -10;
constexpr int ROOK_OPEN_FILE = 10;
constexpr int ROOK_KING_FILE_MG = 20, ROOK_KING_ADJACENT_FILE_MG = 10;
constexpr int ROOK_SEVENTH_MG = 20, ROOK_SEVENTH_EG = 40;
constexpr int QUEEN_SEVENTH_MG = 10, QUEEN_SEVENTH_EG = 20;
constexpr int QUEEN_NEARNESS = 10;

// Indexed by piece code. The entries come in equal pairs because the white and black codes of a
// kind are neighbours.
const int32_t king_attack_units[14] = {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 4, 4, 0, 0};
// Indexed by the number of pieces in the enemy half and multiplied by their summed weights, so
// joint advances grow faster than single ones. A lone queen gives 2 * 4 = 8; a knight, rook and
// queen together give 8 * (1 + 2 + 4) = 56.
const int32_t enemy_half_weight[16] = {0, 2, 5, 8, 12, 15, 20, 20, 20, 20, 20, 20, 20, 20, 20, 20};
constexpr int ENEMY_HALF_MAX = 15;

constexpr int32_t outpost_row[8] = {0, 2, 5, 10, 10, 5, 2, 0};
constexpr int32_t outpost_row_far[8] = {0, 0, 4, 5, 5, 4, 0, 0};

// Built at compile time. Black's rows mirror White's: the full row lies on ranks 4 and 5 for both,
// the smaller one on rank 6 for White and rank 3 for Black. Squares outside these rows stay zero.
struct OutpostTable {
    int32_t bonus[2][64] = {};
    constexpr OutpostTable() {
        for (int f = 0; f < 8; f++) {
            bonus[WHITE][make_square(f, 3)] = bonus[WHITE][make_square(f, 4)] = outpost_row[f];
            bonus[WHITE][make_square(f, 5)] = outpost_row_far[f];
            bonus[BLACK][make_square(f, 4)] = bonus[BLACK][make_square(f, 3)] = outpost_row[f];
            bonus[BLACK][make_square(f, 2)] = outpost_row_far[f];
        }
    }
};
constexpr OutpostTable knight_outpost_bonus;

constexpr Bitboard WHITE_ENEMY_HALF = 0xFFFFFFFF00000000ULL;  // ranks 5 to 8
constexpr Bitboard BLACK_ENEMY_HALF = 0x00000000FFFFFFFFULL;  // ranks 1 to 4

// Sums from the scored side's own point of view, where positive is good for that side; eval_pieces
// subtracts Black's from White's. The two enemy-half counters become a score only after all pieces
// have been visited.
struct SideSums {
    int mg = 0, eg = 0;
    int in_enemy_half = 0, enemy_half_weight = 0;
};

// Everything about the side whose pieces are scored and the king they face.
struct Context {
    Color x, y;
    Square enemy_king;
    Bitboard neighbours, zone;
    Bitboard own, occupied;
    Bitboard own_pawns, enemy_pawns;
    Bitboard enemy_half;
    // Read from the enemy's own side flags, since the danger flag belongs to the side whose king
    // is exposed.
    bool enemy_in_danger;
    bool seventh_target;  // the enemy king on our eighth rank or an enemy pawn on our seventh
    Bitboard seventh;
};

// A compile-time tag, so that slider_attacks_king recomputes attacks with the same movement the
// piece used for its first attack set.
enum class Slider { BISHOP, ROOK, QUEEN };

template <Slider S>
Bitboard slider_attacks(Square s, Bitboard occupancy) {
    if constexpr (S == Slider::BISHOP) return bishop_attacks(s, occupancy);
    else if constexpr (S == Slider::ROOK) return rook_attacks(s, occupancy);
    else return bishop_attacks(s, occupancy) | rook_attacks(s, occupancy);
}

// A slider counts as a king attacker when it reaches the king zone and either
// reaches the king's neighbours already or would with the zone men it hits lifted off.
template <Slider S>
bool slider_attacks_king(Square s, Bitboard attacks, const Context& ctx) {
    Bitboard in_zone = attacks & ctx.zone;
    if (!in_zone) return false;
    if (attacks & ctx.neighbours) return true;
    // Only men hit directly and standing inside the zone are lifted, whichever their colour. A
    // blocker outside the zone still stops the ray, and so does a second man behind a lifted one.
    return (slider_attacks<S>(s, ctx.occupied & ~in_zone) & ctx.neighbours) != 0;
}

// Both counters are indexed by the side under attack: attackers[BLACK] counts the white pieces
// bearing on Black's king.
void count_attacker(EvalScratch& scratch, const Context& ctx, Piece code) {
    scratch.attackers[ctx.y] += 1;
    scratch.attack_units[ctx.y] += king_attack_units[code];
}

void note_enemy_half(SideSums& sums, const Context& ctx, Square s, int weight) {
    if (square_bit(s) & ctx.enemy_half) {
        sums.in_enemy_half += 1;
        sums.enemy_half_weight += weight;
    }
}

void score_side(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry, Color x, SideSums& sums) {
    Context ctx;
    ctx.x = x;
    ctx.y = x ^ 1;
    // Both kings must be on the board, because the scanned square indexes the king tables
    // directly.
    ctx.enemy_king = bit_scan(pos.bitboards[WHITE_KING + ctx.y]);
    ctx.neighbours = king_attack_table[ctx.enemy_king];
    ctx.zone = king_zone_table[ctx.enemy_king];
    ctx.own = pos.bitboards[x];
    ctx.occupied = pos.occupied;
    ctx.own_pawns = pos.bitboards[WHITE_PAWN + x];
    ctx.enemy_pawns = pos.bitboards[WHITE_PAWN + ctx.y];
    ctx.enemy_half = x == WHITE ? WHITE_ENEMY_HALF : BLACK_ENEMY_HALF;
    ctx.enemy_in_danger = (entry.side_flags[ctx.y] & SIDE_KING_DANGER) != 0;
    ctx.seventh = relative_rank_mask(x, 6);
    ctx.seventh_target = (pos.bitboards[WHITE_KING + ctx.y] & relative_rank_mask(x, 7)) != 0 ||
                         (ctx.enemy_pawns & ctx.seventh) != 0;

    // Each call resets the enemy's attacker counters and its own attacked set, so nothing is left
    // over from an earlier evaluation. The calls for the two colours write different elements and
    // do not disturb each other.
    scratch.attackers[ctx.y] = 0;
    scratch.attack_units[ctx.y] = 0;
    scratch.attacked[x] = 0;
    Bitboard attacked = 0;

    const Piece knight = WHITE_KNIGHT + x, bishop = WHITE_BISHOP + x, rook = WHITE_ROOK + x,
                queen = WHITE_QUEEN + x;

    for (Bitboard b = pos.bitboards[knight]; b;) {
        Square s = bit_pop(b);
        // The full attack set goes into attacked, including squares held by own men, so it also
        // records which own men are defended. Mobility below leaves those squares out.
        Bitboard a = knight_attack_table[s];
        attacked |= a;
        if (a & ctx.neighbours) count_attacker(scratch, ctx, knight);
        int m = bit_count(a & ~ctx.own);
        // Mobility is centred on a base count, so a cramped piece loses points. A knight with 2
        // available squares scores 4 * (2 - 4) = -8, one with 8 scores +16.
        sums.mg += KNIGHT_MOBILITY * (m - KNIGHT_MOBILITY_BASE);
        sums.eg += KNIGHT_MOBILITY * (m - KNIGHT_MOBILITY_BASE);
        // The squares from which x's pawns defend s are those a pawn of the other colour would
        // attack from s. The bonus counts once per defender: a white knight on e5 held by two
        // pawns gets 2 * 10 in the opening score.
        int defenders = bit_count(pawn_attack_table[ctx.y][s] & ctx.own_pawns);
        sums.mg += defenders * knight_outpost_bonus.bonus[x][s];
        note_enemy_half(sums, ctx, s, 1);
    }

    for (Bitboard b = pos.bitboards[bishop]; b;) {
        Square s = bit_pop(b);
        Bitboard a = bishop_attacks(s, ctx.occupied);
        attacked |= a;
        if (slider_attacks_king<Slider::BISHOP>(s, a, ctx)) count_attacker(scratch, ctx, bishop);
        int m = bit_count(a & ~ctx.own);
        sums.mg += BISHOP_MOBILITY * (m - BISHOP_MOBILITY_BASE);
        sums.eg += BISHOP_MOBILITY * (m - BISHOP_MOBILITY_BASE);
        note_enemy_half(sums, ctx, s, 1);
    }

    for (Bitboard b = pos.bitboards[rook]; b;) {
        Square s = bit_pop(b);
        Bitboard a = rook_attacks(s, ctx.occupied);
        attacked |= a;
        if (slider_attacks_king<Slider::ROOK>(s, a, ctx)) count_attacker(scratch, ctx, rook);
        int m = bit_count(a & ~ctx.own);
        sums.mg += ROOK_MOBILITY_MG * (m - ROOK_MOBILITY_BASE);
        sums.eg += ROOK_MOBILITY_EG * (m - ROOK_MOBILITY_BASE);

        int f = square_file(s);
        Bitboard file = file_masks[f];
        // An own pawn anywhere on the file, even behind the rook, brings the penalty and rules out
        // the file bonuses below.
        if (ctx.own_pawns & file) {
            sums.mg += ROOK_OWN_PAWN_FILE;
            sums.eg += ROOK_OWN_PAWN_FILE;
        } else {
            if (!(ctx.enemy_pawns & file)) {
                sums.mg += ROOK_OPEN_FILE;
                sums.eg += ROOK_OPEN_FILE;
            }
            // This also applies on a half-open file, which earns no open-file bonus. On a fully
            // open file that holds the endangered king, the rook collects 10 + 20 in the opening
            // score and 10 in the endgame.
            if (ctx.enemy_in_danger) {
                int king_file = square_file(ctx.enemy_king);
                if (king_file == f)
                    sums.mg += ROOK_KING_FILE_MG;
                else if (std::abs(king_file - f) == 1)
                    sums.mg += ROOK_KING_ADJACENT_FILE_MG;
            }
        }

        // The seventh rank pays only while there is something to attack there: enemy pawns on it,
        // or the king confined behind it.
        if ((square_bit(s) & ctx.seventh) && ctx.seventh_target) {
            sums.mg += ROOK_SEVENTH_MG;
            sums.eg += ROOK_SEVENTH_EG;
        }
        note_enemy_half(sums, ctx, s, 2);
    }

    for (Bitboard b = pos.bitboards[queen]; b;) {
        Square s = bit_pop(b);
        Bitboard a = bishop_attacks(s, ctx.occupied) | rook_attacks(s, ctx.occupied);
        attacked |= a;
        if (slider_attacks_king<Slider::QUEEN>(s, a, ctx)) count_attacker(scratch, ctx, queen);

        if ((square_bit(s) & ctx.seventh) && ctx.seventh_target) {
            sums.mg += QUEEN_SEVENTH_MG;
            sums.eg += QUEEN_SEVENTH_EG;
        }
        // Queens get no mobility term, only closeness to the enemy king by file plus rank
        // distance. A queen on d1 facing a king on g8 scores 10 - 3 - 7 = 0; in opposite corners
        // it scores -4.
        int nearness = QUEEN_NEARNESS - std::abs(square_file(s) - square_file(ctx.enemy_king)) -
                       std::abs(square_rank(s) - square_rank(ctx.enemy_king));
        sums.mg += nearness;
        sums.eg += nearness;
        note_enemy_half(sums, ctx, s, 4);
    }

    // The set covers knights, bishops, rooks and queens only; pawn and king attacks are not in it.
    // Readers of attacked need to allow for that.
    scratch.attacked[x] = attacked;
    // No legal position has more than 15 pieces of one colour; the clamp only
    // guards the table.
    sums.mg += enemy_half_weight[std::min(sums.in_enemy_half, ENEMY_HALF_MAX)] * sums.enemy_half_weight;
}

// Compares exact piece codes, so passing PIECE_NONE asks whether the square is empty.
inline bool on(const Position& pos, Square s, Piece p) { return pos.board[s] == p; }

}  // namespace

// Works from the board array alone and adds White-minus-Black amounts to scratch, so the running
// sums must already be initialised. Separate rows can add up, but the alternatives within one row
// count once.
void eval_patterns(const Position& pos, EvalScratch& scratch) {
    int score = 0;  // opening and endgame alike, unless a row says otherwise
    int mg_only = 0;

    // The black pawn closes the bishop's long diagonal back: b6 cuts a7 off from g1, and c7 cuts
    // b8 off from h2.
    if ((on(pos, A7, WHITE_BISHOP) && on(pos, B6, BLACK_PAWN)) || (on(pos, B8, WHITE_BISHOP) && on(pos, C7, BLACK_PAWN)))
        score -= TRAPPED_BISHOP;
    if ((on(pos, H7, WHITE_BISHOP) && on(pos, G6, BLACK_PAWN)) || (on(pos, G8, WHITE_BISHOP) && on(pos, F7, BLACK_PAWN)))
        score -= TRAPPED_BISHOP;
    if ((on(pos, A2, BLACK_BISHOP) && on(pos, B3, WHITE_PAWN)) || (on(pos, B1, BLACK_BISHOP) && on(pos, C2, WHITE_PAWN)))
        score += TRAPPED_BISHOP;
    if ((on(pos, H2, BLACK_BISHOP) && on(pos, G3, WHITE_PAWN)) || (on(pos, G1, BLACK_BISHOP) && on(pos, F2, WHITE_PAWN)))
        score += TRAPPED_BISHOP;

    // Half the trapped penalty, since a bishop on a6 blocked by b5 still has the diagonal through
    // b7 to c8.
    if (on(pos, A6, WHITE_BISHOP) && on(pos, B5, BLACK_PAWN)) score -= CORNERED_BISHOP;
    if (on(pos, H6, WHITE_BISHOP) && on(pos, G5, BLACK_PAWN)) score -= CORNERED_BISHOP;
    if (on(pos, A3, BLACK_BISHOP) && on(pos, B4, WHITE_PAWN)) score += CORNERED_BISHOP;
    if (on(pos, H3, BLACK_BISHOP) && on(pos, G4, WHITE_PAWN)) score += CORNERED_BISHOP;

    // Any man on d3, of either colour, keeps the d2 pawn at home in front of the c1 bishop. Only
    // the opening score is charged.
    if (on(pos, D2, WHITE_PAWN) && !on(pos, D3, PIECE_NONE) && on(pos, C1, WHITE_BISHOP)) mg_only -= BLOCKED_BISHOP_MG;
    if (on(pos, E2, WHITE_PAWN) && !on(pos, E3, PIECE_NONE) && on(pos, F1, WHITE_BISHOP)) mg_only -= BLOCKED_BISHOP_MG;
    if (on(pos, D7, BLACK_PAWN) && !on(pos, D6, PIECE_NONE) && on(pos, C8, BLACK_BISHOP)) mg_only += BLOCKED_BISHOP_MG;
    if (on(pos, E7, BLACK_PAWN) && !on(pos, E6, PIECE_NONE) && on(pos, F8, BLACK_BISHOP)) mg_only += BLOCKED_BISHOP_MG;

    // The king stands between its rook and the centre. A rook on b1 can match only with the king
    // on c1, as they cannot share a square; a castled rook on d1 matches nothing.
    if ((on(pos, B1, WHITE_KING) || on(pos, C1, WHITE_KING)) &&
        (on(pos, A1, WHITE_ROOK) || on(pos, A2, WHITE_ROOK) || on(pos, B1, WHITE_ROOK)))
        mg_only -= SHUT_IN_ROOK_MG;
    if ((on(pos, F1, WHITE_KING) || on(pos, G1, WHITE_KING)) &&
        (on(pos, H1, WHITE_ROOK) || on(pos, H2, WHITE_ROOK) || on(pos, G1, WHITE_ROOK)))
        mg_only -= SHUT_IN_ROOK_MG;
    if ((on(pos, B8, BLACK_KING) || on(pos, C8, BLACK_KING)) &&
        (on(pos, A8, BLACK_ROOK) || on(pos, A7, BLACK_ROOK) || on(pos, B8, BLACK_ROOK)))
        mg_only += SHUT_IN_ROOK_MG;
    if ((on(pos, F8, BLACK_KING) || on(pos, G8, BLACK_KING)) &&
        (on(pos, H8, BLACK_ROOK) || on(pos, H7, BLACK_ROOK) || on(pos, G8, BLACK_ROOK)))
        mg_only += SHUT_IN_ROOK_MG;

    scratch.mg += score + mg_only;
    scratch.eg += score;
}

// Must run before eval_passed_pawns, which reads the attacked sets of both colours; they are
// complete only after the second score_side call.
void eval_pieces(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry) {
    SideSums white, black;
    score_side(pos, scratch, entry, WHITE, white);
    score_side(pos, scratch, entry, BLACK, black);
    scratch.mg += white.mg - black.mg;
    scratch.eg += white.eg - black.eg;
}
