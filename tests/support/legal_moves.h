// Every legal move of a position, straight from the generators: the evasions
// when in check, else the captures and quiet moves, each passing the legality test.
#pragma once

#include <vector>

#include "board/position.h"

inline std::vector<Move> legal_moves(const Position& pos) {
    MoveList list;
    list.count = list.cursor = 0;
    if (pos.state->checkers) {
        pos.gen_evasions(list);
    } else {
        pos.gen_captures(list);
        pos.gen_quiets(list);
    }
    std::vector<Move> moves;
    for (int i = 0; i < list.count; i++)
        if (pos.move_is_legal(list.moves[i])) moves.push_back(list.moves[i]);
    return moves;
}
