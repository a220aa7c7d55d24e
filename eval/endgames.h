// Recognisers for endings of at most four men: trivial draws score 0 and the
// elementary mates against a bare king get a large score that grows as the
// bare king is driven to the edge and the winning king closes in.
#pragma once

#include "board/position.h"

// True, with the score from the side to move's view, when the position is one
// of the recognised endings; false (score untouched) otherwise.
bool eval_known_endgame(const Position& pos, int& score);

// White's material minus black's in opening values, from the side to move's view.
int material_balance(const Position& pos);

int eval_krk(const Position& pos);
int eval_kqk(const Position& pos);
int eval_kbnk(const Position& pos);
int eval_kbbk(const Position& pos);
int eval_krrk(const Position& pos);
int eval_kqrk(const Position& pos);
int eval_kqqk(const Position& pos);
