// The legal moves of a position, from the generators and the legality test.
#include "board/movegen.h"

void legal_moves(const Position& pos, MoveList& list) {
    list.count = list.cursor = 0;
    if (pos.state->checkers) {
        pos.gen_evasions(list);
    } else {
        pos.gen_captures(list);
        pos.gen_quiets(list);
    }
    int kept = 0;
    for (int i = 0; i < list.count; ++i) {
        if (!pos.move_is_legal(list.moves[i])) continue;
        list.moves[kept] = list.moves[i];
        list.scores[kept] = list.scores[i];
        ++kept;
    }
    list.count = kept;
}
