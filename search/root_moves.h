// The root-move list: every legal move of the searched position with its
// latest score, the depth and kind of that score, when it was reached and its
// best line. The root search asks it which move to search next and hands every
// result back; the list keeps itself ordered and prints the lines a GUI shows.
// Only the master thread writes it during a search; the command thread reads
// it only once the master has reported done.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/types.h"
#include "uci/option_values.h"

class SearchThread;

constexpr int MAX_ROOT_MOVES = 300;
constexpr int ROOT_PV_LENGTH = 151;

struct RootMove {
    Move move;
    int32_t score;
    int32_t depth;  // 0: not searched yet
    int32_t bound;
    int32_t time;   // ms from the search start to the last update, at least 1 once updated
    Move pv[ROOT_PV_LENGTH];  // the moves after `move`, ended by 0
};

struct RootMoveList {
    int32_t count;
    RootMove moves[MAX_ROOT_MOVES];
    int32_t current;

    void init(SearchThread& thread, Move tt_move);
    RootMove* next_to_search(int32_t alpha, int32_t beta, int32_t depth);
    RootMove* update_current(int32_t score, int32_t bound, int32_t depth);
    void set_book_move(Move move, int32_t score, int32_t depth);
    RootMove* at(int32_t index) { return &moves[index]; }
    int32_t size() const { return count; }
    int32_t current_number() const { return current + 1; }
    bool current_is_pv() const;
    bool current_is_first() const { return current == 0; }
    int32_t last_pv_score() const;
};

// "MultiPV", "MultiPV delta" and "Ponder" have no change handler, so a
// "setoption" may write them while the master reads them.
inline int32_t multipv_lines() { return std::atomic_ref<int32_t>(option_multipv).load(std::memory_order_relaxed); }
inline int32_t multipv_delta() {
    return std::atomic_ref<int32_t>(option_multipv_delta).load(std::memory_order_relaxed);
}
inline bool ponder_enabled() { return std::atomic_ref<bool>(option_ponder).load(std::memory_order_relaxed); }

extern RootMoveList root_moves;
extern int32_t best_move_change_time;
extern Move ponder_move;

void init_output_lock();
// Marks a new search: its "bestmove" line is still to be written.
void search_output_reset();
void print_multipv();
void print_currmove();
void print_bestmove();
void print_debug_multipv();
