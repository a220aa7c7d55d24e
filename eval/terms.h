// The term functions of the evaluation, in the order evaluate calls them.
// Each adds its white-minus-black contribution to the scratch sums.
#pragma once

#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/material.h"
#include "eval/pawns.h"

// Scale factors and the small-endgame draw rules.
void eval_scale_factors(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry);
constexpr int ENDGAME_SQUARE_LIST_SIZE = 65;  // every square once, then the end mark
void collect_endgame_squares(const Position& pos, Square* list, Color c);
bool draw_rule_krkp(const Position& pos, int s, const Square* list);
bool draw_rule_krpkr(const Position& pos, const Square* list);
bool draw_rule_kbpkb(const Position& pos, const Square* list);

// Fixed board patterns, then mobility and activity of the pieces.
void eval_patterns(const Position& pos, EvalScratch& scratch);
void eval_pieces(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry);

// King safety: shelter, storm and attackers (opening only).
int pawn_storm_file(const Position& pos, int file, Color c);
int king_shelter(const Position& pos, Square s, Color c);
void eval_king_safety(const Position& pos, EvalScratch& scratch, const MaterialEntry& entry);

// Passed pawns, scored with the pieces around them.
void eval_passed_pawns(const Position& pos, EvalScratch& scratch, const PawnEntry& entry);
