// Move text beyond the coordinate notation of board/types.h: the SAN writer
// and the coordinate reader are members of Position; this is the list sort.
#pragma once

#include "board/types.h"

// Orders the list's moves by their coordinate text; the scores stay in place.
void move_list_sort_by_text(MoveList& list);
