// Passed pawns: the pawn table finds them, this term prices them with the
// pieces: king distances to the pawn's path, whether the path is free and who
// controls it, a rook or queen behind the pawn, and friendly pawns beside it.
#include "eval/geometry.h"
#include "eval/terms.h"

namespace {

constexpr int KING_DISTANCE_ENEMY = 6, KING_DISTANCE_OWN = 3;
constexpr int PATH_FREE_DEFENDED = 17, PATH_FREE = 15, PATH_COVERED = 13, PATH_CONTESTED = 8;
constexpr int CONNECTED_LEVEL = 20, CONNECTED_BEHIND = 12;
constexpr int OPENING_SCALE = 1920;

void score_side(const Position& pos, const EvalScratch& scratch, Bitboard passed, Color x, int& mg, int& eg) {
    const Color y = x ^ 1;
    const int dir = x == WHITE ? 1 : -1;
    const Square own_king = bit_scan(pos.bitboards[WHITE_KING + x]);
    const Square enemy_king = bit_scan(pos.bitboards[WHITE_KING + y]);
    const Bitboard own_pawns = pos.bitboards[WHITE_PAWN + x];
    const Bitboard enemy_heavies = pos.bitboards[WHITE_ROOK + y] | pos.bitboards[WHITE_QUEEN + y];
    mg = eg = 0;

    for (Bitboard b = passed; b;) {
        Square s = bit_pop(b);
        int f = square_file(s), r = square_rank(s);
        int R = relative_rank(x, s);
        int o = (R - 1) * (R - 2);
        int t = 10 * ((R - 1) * (R - 1) + 1);

        if (o > 0) {
            // The square two ahead of a seventh-rank pawn lies off the board:
            // only its coordinates are used.
            int ra = r + dir, rb = r + 2 * dir;
            t += o * (KING_DISTANCE_ENEMY * coord_distance(square_file(enemy_king), square_rank(enemy_king), f, ra) -
                      KING_DISTANCE_OWN * coord_distance(square_file(own_king), square_rank(own_king), f, ra)) -
                 o * coord_distance(square_file(own_king), square_rank(own_king), f, rb);

            Square a = make_square(f, ra);
            if (pos.board[a] == PIECE_NONE) {
                Bitboard path = forward_file(x, s);
                Bitboard defended = path & scratch.attacked[x];
                bool heavy_behind = (rook_attacks(s, pos.occupied) & forward_file(y, s) & enemy_heavies) != 0;
                Bitboard unsafe = heavy_behind ? path : path & (scratch.attacked[y] | pos.bitboards[y]);
                if (!unsafe)
                    t += (defended == path ? PATH_FREE_DEFENDED : PATH_FREE) * o;
                else
                    t += ((unsafe & ~defended) == 0 ? PATH_COVERED : PATH_CONTESTED) * o;
                if (!(path & pos.bitboards[x])) t += o;
            }
        }

        Bitboard adjacent = adjacent_files(f);
        if (own_pawns & adjacent & rank_masks[r])
            t += CONNECTED_LEVEL * o;
        else if (own_pawns & adjacent & rank_masks[r - dir])
            t += CONNECTED_BEHIND * (R - 1);

        mg += OPENING_SCALE * o / 256;
        eg += t / 2;
    }
}

}  // namespace

void eval_passed_pawns(const Position& pos, EvalScratch& scratch, const PawnEntry& entry) {
    int white_mg, white_eg, black_mg, black_eg;
    score_side(pos, scratch, entry.passed[WHITE], WHITE, white_mg, white_eg);
    score_side(pos, scratch, entry.passed[BLACK], BLACK, black_mg, black_eg);
    scratch.mg += white_mg - black_mg;
    scratch.eg += white_eg - black_eg;
}
