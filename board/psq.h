// Piece-square values: an opening and an endgame value for every man on every
// square, black values being the negated rank mirror of white's.
#pragma once

#include <cstdint>

extern int32_t psq_table[14][64][2];

void init_psq_table();
