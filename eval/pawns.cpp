// Doubled, isolated, backward and candidate pawns, and the passed-pawn sets.
// Every rule is a file or rank span intersected with a pawn bitboard.
#include "eval/pawns.h"

#include "eval/geometry.h"

// Indexed by relative rank and expressed in 256ths of the candidate spans below. At index 4 the 77
// gives 5 + (50 * 77 + 128) / 256 = 20 in the opening and 10 + 30 = 40 in the endgame.
const int32_t candidate_bonus[8] = {0, 0, 0, 26, 77, 154, 256, 0};

namespace {

constexpr int DOUBLED_MG = -10, DOUBLED_EG = -20;
constexpr int ISOLATED_OPEN_MG = -20, ISOLATED_OPEN_EG = -20;
constexpr int ISOLATED_MG = -10, ISOLATED_EG = -20;
constexpr int BACKWARD_OPEN_MG = -16, BACKWARD_OPEN_EG = -10;
constexpr int BACKWARD_MG = -8, BACKWARD_EG = -10;
constexpr int CANDIDATE_MIN_MG = 5, CANDIDATE_SPAN_MG = 50;
constexpr int CANDIDATE_MIN_EG = 10, CANDIDATE_SPAN_EG = 100;

// Scores every pawn of colour x; returns x's own sums and fills its passed set.
void score_pawns(Color x, Bitboard own, Bitboard enemy, int& mg, int& eg, Bitboard& passed) {
    const Bitboard all = own | enemy;
    // The outputs are references, and passed points into a table slot that may hold another
    // position's set, so all three are cleared before anything is added.
    mg = eg = 0;
    passed = 0;
    for (Bitboard pawns = own; pawns;) {
        Square s = bit_pop(pawns);
        int f = square_file(s), r = square_rank(s), t = relative_rank(x, s);
        Bitboard file = file_masks[f], adjacent = adjacent_files(f);
        Bitboard ahead = ranks_ahead(x, r);
        Bitboard level_or_behind = ~ahead;
        Bitboard behind = level_or_behind & ~rank_masks[r];

        // Own pawns close the file too, so the rear pawn of a doubled pair is neither open nor
        // passed.
        bool open = (all & file & ahead) == 0;
        bool isolated = (own & adjacent) == 0;
        bool is_passed = open && (enemy & adjacent & ahead) == 0;

        // The pawn in front pays, so three pawns on one file cost two penalties.
        if (own & file & behind) {
            mg += DOUBLED_MG;
            eg += DOUBLED_EG;
        }
        if (isolated) {
            mg += open ? ISOLATED_OPEN_MG : ISOLATED_MG;
            eg += open ? ISOLATED_OPEN_EG : ISOLATED_EG;
        }
        if (is_passed) passed |= square_bit(s);

        if (!isolated) {
            bool backward;
            // The rank arguments run past 7 for far-advanced pawns (t = 6 asks for 8 and 9), so
            // relative_rank_mask has to accept them.
            Bitboard one_ahead = relative_rank_mask(x, t + 1), two_ahead = relative_rank_mask(x, t + 2);
            Bitboard three_ahead = relative_rank_mask(x, t + 3);
            if (own & adjacent & level_or_behind) {
                backward = false;
            } else if (own & adjacent & one_ahead) {
                // The neighbour is one rank ahead, so a single step draws level. The step must be
                // free of pawns and not covered by an enemy pawn; pieces are ignored because the
                // entry is keyed by pawns alone.
                bool stop_free = (all & file & one_ahead) == 0;
                bool unattacked = (enemy & adjacent & (one_ahead | two_ahead)) == 0;
                backward = !(stop_free && unattacked);
            } else if (t == 1 && (own & adjacent & two_ahead)) {
                // From the start rank a double step can draw level: e2 beside d4 is not backward
                // if e3 and e4 hold no pawn and no black pawn stands on the d or f file on ranks 3
                // to 5.
                bool path_free = (all & file & (one_ahead | two_ahead)) == 0;
                bool unattacked = (enemy & adjacent & (one_ahead | two_ahead | three_ahead)) == 0;
                backward = !(path_free && unattacked);
            } else {
                backward = true;
            }
            if (backward) {
                mg += open ? BACKWARD_OPEN_MG : BACKWARD_MG;
                eg += open ? BACKWARD_OPEN_EG : BACKWARD_EG;
            }
        }

        if (open && !is_passed) {
            // Not being passed on an open file means b is at least 1, so an isolated pawn (a = 0)
            // fails. White e4 and d4 against d6 gives a = 1, b = 1, c = 0, d = 0, and e4 earns 10
            // and 20.
            int a = bit_count(own & adjacent & level_or_behind);
            int b = bit_count(enemy & adjacent & ahead);
            int c = bit_count(own & adjacent & relative_rank_mask(x, t - 1));
            int d = bit_count(enemy & adjacent & relative_rank_mask(x, t + 1));
            if (a >= b && c >= d) {
                int bonus = candidate_bonus[t];
                mg += CANDIDATE_MIN_MG + (CANDIDATE_SPAN_MG * bonus + 128) / 256;
                eg += CANDIDATE_MIN_EG + (CANDIDATE_SPAN_EG * bonus + 128) / 256;
            }
        }
    }
}

}  // namespace

// Overwrites every field of the slot, including the key that pawn_probe compares. Scores are White
// minus Black, while the passed sets stay per colour.
void pawn_entry_compute(const Position& pos, PawnEntry& entry) {
    const Bitboard white = pos.bitboards[WHITE_PAWN], black = pos.bitboards[BLACK_PAWN];
    int white_mg, white_eg, black_mg, black_eg;
    score_pawns(WHITE, white, black, white_mg, white_eg, entry.passed[WHITE]);
    score_pawns(BLACK, black, white, black_mg, black_eg, entry.passed[BLACK]);
    entry.key = pos.state->pawn_key;
    entry.mg = int16_t(white_mg - black_mg);
    entry.eg = int16_t(white_eg - black_eg);
}
