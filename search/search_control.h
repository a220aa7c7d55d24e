// The state all search threads share to run and stop one search: the stop and
// ponder flags, the node counters, the deadline and the limits of the current
// search, the reduction table, the selective depth and the iteration number.
// Words touched by several threads at once are relaxed atomics; the node
// counter, bumped at every node by every thread, has a cache line to itself.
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
    alignas(64) std::atomic<uint64_t> nodes{0};
    alignas(64) std::atomic<int32_t> nodes_since_check{0};
};

extern SearchControl search_control;

// The iteration the search is on; read by the check-sequence test.
extern std::atomic<int32_t> iteration_depth;
// Highest ply reached by any node of the current search.
extern std::atomic<int32_t> seldepth;
// Late-move reductions [0: PV and root, 1: zero window][depth][move number].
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
// The clock half of the periodic stop check, run once enough nodes have
// passed: stops the search at the deadline, or else retunes the interval.
bool search_time_check();
// Milliseconds since the current search started, read from the engine clock.
int32_t search_elapsed_ms();

// Every node counts itself. Lost increments between threads only blur the
// statistics, so plain relaxed loads and stores are enough.
inline void search_count_node() {
    search_control.nodes.store(search_control.nodes.load(std::memory_order_relaxed) + 1,
                               std::memory_order_relaxed);
    search_control.nodes_since_check.store(
        search_control.nodes_since_check.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

inline void search_raise_seldepth(int32_t ply) {
    if (ply > seldepth.load(std::memory_order_relaxed)) seldepth.store(ply, std::memory_order_relaxed);
}
