// Piece values of the static exchange, shared with the capture ordering of
// the generators. The entry for an empty square is 0 so that a move to an
// empty square can be scored with the same formula as a capture.
#pragma once

#include "board/types.h"

// Indexed by piece code; codes 0 and 1 (colour sets) and 14 (empty) are 0.
extern const int exchange_values[15];
