// The staged move selector: hands a node its moves one at a time, best
// candidates first, generating each group only when the earlier ones are used
// up, so a node that cuts off early never generates or sorts the rest. A
// table of stage codes holds one stage sequence per kind of node; a selector
// walks one of them. Every move it returns is legal.
#pragma once

#include <cstdint>

#include "board/types.h"

class SearchThread;

enum SelectorStage : int32_t {
    STAGE_GOOD_EVASIONS = 0,
    STAGE_TT_MOVE = 1,
    STAGE_GOOD_CAPTURES = 2,
    STAGE_BAD_CAPTURES = 3,
    STAGE_DEFERRED_EVASIONS = 4,
    STAGE_KILLERS = 5,
    STAGE_QUIETS = 6,
    STAGE_EVASIONS = 7,
    STAGE_QS_CAPTURES = 8,
    STAGE_QS_CHECKS = 9,
    STAGE_END = 12
};

constexpr int SELECTOR_STAGES_SIZE = 25;
// Entries 0, 21, 22, 23 and 24 are start positions; a selector at position k
// runs the stage at entry k + 1.
extern int32_t selector_stages[SELECTOR_STAGES_SIZE];
void init_selector_stages();

// Picks the quiescence constructor.
struct QuiescenceSelector {};

struct MoveSelector {
    int32_t stage_index;
    int32_t ply;
    int32_t killer_cursor;  // -1 until the killers are loaded, then 0, 1, 2 (done)
    MoveList list;          // moves of the current generating stage
    MoveList deferred;      // captures or evasions that lose material
    Move tt_move;
    Move killer1;
    Move killer2;

    // Main search: table move, good captures, killers, quiet moves, bad
    // captures; in check: table move, good evasions, deferred evasions.
    MoveSelector(const SearchThread& thread, Move tt_move, int ply);
    // Quiescence: table move, captures and, at depth 0 or more, quiet checks;
    // in check: table move, evasions.
    MoveSelector(const SearchThread& thread, Move tt_move, int depth, QuiescenceSelector);

    // The next legal move, 0 once the sequence is done. `ratio` gets the
    // history success ratio of a quiet-stage move, 16384 for any other.
    Move next_move(const SearchThread& thread, int& ratio);
};
