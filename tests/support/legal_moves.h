// The legal moves of a position (board/movegen.h) as a vector, for loops
// that walk them while the position changes.
#pragma once

#include <vector>

#include "board/movegen.h"
#include "board/position.h"

inline std::vector<Move> legal_moves(const Position& pos) {
    MoveList list;
    legal_moves(pos, list);
    return std::vector<Move>(list.moves, list.moves + list.count);
}
