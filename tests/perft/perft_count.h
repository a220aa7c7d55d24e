// Leaf counting for the perft tool and the perft tests: every legal move is
// made and unmade down to the leaves, so each leaf also passes the position's
// consistency check twice.
#pragma once

#include <cstdint>

#include "board/movegen.h"
#include "board/position.h"

inline uint64_t perft(Position& pos, int depth) {
    if (depth <= 0) return 1;
    MoveList list;
    legal_moves(pos, list);
    uint64_t leaves = 0;
    for (int i = 0; i < list.count; ++i) {
        pos.move_do(list.moves[i]);
        leaves += depth == 1 ? 1 : perft(pos, depth - 1);
        pos.move_undo();
    }
    return leaves;
}
