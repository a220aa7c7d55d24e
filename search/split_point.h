// The one split point of the parallel search. Only the master splits, and
// only one node at a time: it copies the node's state here, wakes every
// helper with a copy of its position, and then all of them take the node's
// remaining moves from the node's own selector under the split lock, search
// them unlocked and record their results under the lock again. A result at or
// above beta ends the split through the threads' abort flags. Keeping a
// single, non-nesting split makes the hand-over simple: the master collects
// every helper before it returns, so nothing outlives the node's frame.
#pragma once

#include <pthread.h>

#include <cstdint>

#include "board/types.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "search/tt.h"

struct MoveSelector;

// The master shares only nodes deeper than this with the helpers.
constexpr int SPLIT_MIN_DEPTH = 4;

// Whether a node may be shared once it has searched a move: splits are
// allowed (none runs), the node is the master's and deeper than
// SPLIT_MIN_DEPTH, it is no check with a single reply, and its beta is no
// mate score. The zero-window and PV nodes both ask it.
inline bool node_may_split(const SearchThread& thread, int depth, bool single_reply, int beta) {
    return split_allowed.load(std::memory_order_relaxed) && depth > SPLIT_MIN_DEPTH && thread.index == 0 &&
           !single_reply && is_no_mate_score(beta);
}

struct SplitPoint {
    int32_t alpha;  // best score so far; a zero-window node enters with beta - 1
    int32_t beta;
    int32_t ply;
    int32_t depth;
    MoveSelector* selector;  // lives in the master's frame of the node
    uint8_t in_check;
    uint8_t recapture;  // PV node: the reply flag the node was entered with
    Move* searched;     // zero-window: moves that failed low; PV: every move taken
    Move* pv;           // PV node: the node's line buffer; null for zero-window
    Move best_move;
    int32_t move_count;
    int32_t failed_count;
    pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;  // guards every field above and the selector
    uint8_t zero_window;
    int32_t futility_value;
    // The master's killers from the split ply on, taken before the helpers are
    // woken; helpers start from these instead of the master's live array.
    Move killers[MAX_PLY][2];
};

extern SplitPoint split_point;

// Shares the master's node with the helper threads and searches its remaining
// moves together with them; hands back the node's best score, best move and
// counters. Only thread 0 calls it, at a node that searches no excluded move.
bool threads_split(bool zero_window, int& alpha, int beta, int ply, int depth, bool in_check,
                   uint8_t recapture, Move& best_move, int& move_count, int& failed_count,
                   int futility_value, Move* pv, Move* searched, MoveSelector& selector,
                   SearchThread& thread);

// A helper's share of the current split, run from its thread loop.
void split_point_help(SearchThread& thread);
