// The static evaluation: one score for a position from the side to move's
// view. Terms are summed white minus black into an opening and an endgame
// score, blended by game phase, scaled and only then turned to the mover.
#pragma once

#include <cstdint>

#include "board/position.h"

class SearchThread;

// The work record of one evaluate call, on the caller's stack; every field is
// written before it is read, so it needs no clearing.
struct EvalScratch {
    int32_t mg;
    int32_t eg;
    int32_t attackers[2];     // by the colour of the attacked king
    int32_t attack_units[2];  // by the colour of the attacked king
    int32_t scale[2];
    Bitboard attacked[2];     // squares each colour's knights, bishops, rooks and queens attack
    int32_t score;
};

// Scores `pos` with the material and pawn tables of `thread`; the thread's own
// position plays no part.
int evaluate(const Position& pos, SearchThread& thread);

constexpr int TEMPO_MG = 20;
constexpr int TEMPO_EG = 10;
