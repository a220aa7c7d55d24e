// The evaluation frame: tiny endings by rule, then material and scale
// factors from the material table, the incremental piece-square sums, the
// pawn table, a tempo and the piece terms in a fixed order (later terms read
// what earlier ones collected), the blend by phase and the scaling.
#include "eval/evaluate.h"

#include "eval/endgames.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "eval/terms.h"
#include "search/search_thread.h"

constexpr int TINY_ENDGAME_MEN = 4;
constexpr int FULL_SCALE = 16;
constexpr int PHASE_RANGE = 256;

int evaluate(const Position& pos, SearchThread& thread) {
    EvalScratch scratch;

    if (pos.counts[WHITE_PIECES] + pos.counts[BLACK_PIECES] <= TINY_ENDGAME_MEN &&
        eval_known_endgame(pos, scratch.score))
        return scratch.score;

    const MaterialEntry& material = material_probe(pos, thread.material_table, material_table_size);
    scratch.mg = material.mg;
    scratch.eg = material.eg;

    eval_scale_factors(pos, scratch, material);
    if (scratch.scale[WHITE] == 0 && scratch.scale[BLACK] == 0) return 0;

    scratch.mg += pos.state->psq_mg;
    scratch.eg += pos.state->psq_eg;

    const PawnEntry& pawns = pawn_probe(pos, thread.pawn_table, pawn_table_size);
    scratch.mg += pawns.mg;
    scratch.eg += pawns.eg;

    if (pos.side == WHITE) {
        scratch.mg += TEMPO_MG;
        scratch.eg += TEMPO_EG;
    } else {
        scratch.mg -= TEMPO_MG;
        scratch.eg -= TEMPO_EG;
    }

    eval_patterns(pos, scratch);
    eval_pieces(pos, scratch, material);
    eval_king_safety(pos, scratch, material);
    eval_passed_pawns(pos, scratch, pawns);

    // Integer division truncates toward zero, so a position and its colour
    // mirror blend and scale to exactly opposite scores.
    int phase = material.phase;
    int score = ((PHASE_RANGE - phase) * scratch.mg + phase * scratch.eg) / PHASE_RANGE;
    if (score > 0)
        score = score * scratch.scale[WHITE] / FULL_SCALE;
    else if (score < 0)
        score = score * scratch.scale[BLACK] / FULL_SCALE;
    scratch.score = score;

    return pos.side == WHITE ? scratch.score : -scratch.score;
}
