// The state all search threads share to run and stop one search: the stop and
// ponder flags, the node counters, the deadline and the limits of the current
// search, the reduction table, the selective depth and the iteration number.
// Words touched by several threads at once are relaxed atomics. The node
// counts are kept per search thread (search/search_thread.h) and summed where
// they are read, so the threads never write one shared line at every node.
#pragma once

#include <pthread.h>

#include <atomic>
#include <cstdint>

class Position;

constexpr int32_t DEFAULT_DEPTH_LIMIT = 50;
// The transposition table keeps depths in 8 signed bits.
constexpr int32_t MAX_DEPTH_LIMIT = 127;

struct SearchControl {
    std::atomic<uint8_t> stop{0};
    std::atomic<int32_t> check_interval{0};
    std::atomic<int32_t> deadline{0};
    std::atomic<uint8_t> ponder{0};
    std::atomic<int32_t> start_time{0};
    std::atomic<int32_t> nps{0};
    uint8_t infinite = 0;
    uint64_t node_limit = 0;
    int32_t depth_limit = 0;
    uint64_t exclusion_key = 0;
    int32_t root_side = 0;  // side to move at the root of the current search
    pthread_mutex_t ponder_lock = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t ponder_changed = PTHREAD_COND_INITIALIZER;  // "ponderhit" and stops signal it
};

extern SearchControl search_control;

// The iteration the search is on; read by the check-sequence test.
extern std::atomic<int32_t> iteration_depth;
// Highest ply reached by any node of the current search.
extern std::atomic<int32_t> seldepth;
// Late-move reductions [ReductionKind][depth][move number], read through
// late_move_reduction (search/pruning.h).
extern int32_t reduction_table[2][64][64];

void search_init();
void reduction_table_init();
void search_start(const Position& position, bool infinite, int32_t depth_limit, uint64_t node_limit);
void search_stop();
void search_wait();
bool search_running();
// "ponderhit": clears the ponder flag under the ponder lock and wakes the
// master if it waits at the end of its search.
void search_ponderhit();
// The master's end-of-search wait: returns once pondering is over or the
// search is being stopped.
void search_ponder_wait();
// The clock half of the periodic stop check, run once a thread has counted
// enough nodes since its last check: stops the search at the deadline, or
// else retunes the interval from the speed, `nodes` being the search's total.
bool search_time_check(uint64_t nodes);
// Nodes of the current search: the sum over the pool's threads.
uint64_t search_nodes();
// Zero every pool thread's node counts; run while no thread searches.
void search_reset_nodes();
// Milliseconds since the current search started, read from the engine clock.
int32_t search_elapsed_ms();

inline void search_raise_seldepth(int32_t ply) {
    if (ply > seldepth.load(std::memory_order_relaxed)) seldepth.store(ply, std::memory_order_relaxed);
}
