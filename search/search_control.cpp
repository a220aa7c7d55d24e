/*
 * Starts, stops and times a search, and holds the state its threads share. search_start writes all
 * settings before it wakes the master; from then on the threads poll should_stop, which counts
 * nodes and only now and then reads the clock through search_time_check. That check either raises
 * the common stop flag or sets how many nodes may pass before the next reading. A finished search
 * that is still pondering sleeps in search_ponder_wait until a ponderhit or a stop.
 */
#include "search/search_control.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>

#include "board/position.h"
#include "search/history.h"
#include "search/pruning.h"
#include "search/root_moves.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "search/timeman.h"

// Share of a second between two clock readings, and the share of the
// remaining time that may pass between two readings near the deadline.
constexpr double CHECK_SHARE_OF_SECOND = 0.1;
// The remaining time is in milliseconds and the node rate is per second, so 0.0005 amounts to half
// of the time left.
constexpr double CHECK_SHARE_OF_REMAINING = 0.0005;
constexpr double REDUCTION_PV_FACTOR = 0.3333333333333333;
constexpr double REDUCTION_ZERO_WINDOW_FACTOR = 0.6666666666666666;
// A safety net only: "ponderhit" and stops signal the wait directly.
constexpr long PONDER_WAIT_SLICE_NS = 100 * 1000 * 1000;

SearchControl search_control;
std::atomic<int32_t> iteration_depth{0};
std::atomic<int32_t> seldepth{0};
int32_t reduction_table[2][64][64];

namespace {

// Converting an out-of-range double to an integer is undefined in C++, so the limits are tested
// first. The negated comparison also catches NaN, which becomes 0.
int32_t clamp_to_int32(double value) {
    if (!(value > -2147483648.0)) return value != value ? 0 : INT32_MIN;
    if (value >= 2147483647.0) return INT32_MAX;
    return static_cast<int32_t>(value);
}

// Clock values wrap modulo 2^32; only their differences mean anything.
int32_t clock_difference(int32_t later, int32_t earlier) {
    // Unsigned subtraction wraps without undefined behaviour, so a difference stays right even
    // when the clock passes its largest value between the two readings.
    return static_cast<int32_t>(static_cast<uint32_t>(later) - static_cast<uint32_t>(earlier));
}

}  // namespace

void search_init() {
    uint64_t r1 = static_cast<uint64_t>(std::rand());
    uint64_t r2 = static_cast<uint64_t>(std::rand());
    uint64_t r3 = static_cast<uint64_t>(std::rand());
    // With 31-bit results from rand, the shifts fill bits 0 to 30, 31 to 61 and the top two.
    search_control.exclusion_key = r1 | (r2 << 31) | (r3 << 62);

    reduction_table_init();
    history_clear();
}

// Row and column 0 are not written and keep the zero of static storage. For depth 20 and move
// number 10 the product of logarithms is about 6.90, giving 2 for PV nodes and 4 for zero-window
// nodes.
void reduction_table_init() {
    for (int depth = 1; depth < 64; ++depth)
        for (int number = 1; number < 64; ++number) {
            double p = std::log(static_cast<double>(depth)) * std::log(static_cast<double>(number));
            reduction_table[REDUCTION_PV][depth][number] = static_cast<int32_t>(p * REDUCTION_PV_FACTOR);
            reduction_table[REDUCTION_ZERO_WINDOW][depth][number] = static_cast<int32_t>(p * REDUCTION_ZERO_WINDOW_FACTOR);
        }
}

void search_start(const Position& position, bool infinite, int32_t depth_limit, uint64_t node_limit) {
    // A search still running is ended first, exactly as "stop" would end it.
    if (search_running()) {
        search_stop();
        print_bestmove();
    }
    int32_t deadline = time_compute_deadline();
    int32_t now = time_now_ms();
    search_control.node_limit = node_limit;
    search_control.stop.store(0, std::memory_order_relaxed);
    search_control.infinite = infinite ? 1 : 0;
    search_control.depth_limit = std::min(depth_limit, MAX_DEPTH_LIMIT);
    search_control.deadline.store(deadline, std::memory_order_relaxed);
    search_control.start_time.store(now, std::memory_order_relaxed);
    search_reset_nodes();
    // An interval of 0 makes the first should_stop call after a counted node read the clock, which
    // then sets a real interval.
    search_control.check_interval.store(0, std::memory_order_relaxed);
    search_control.nps.store(0, std::memory_order_relaxed);
    search_control.root_side = position.side;
    seldepth.store(0, std::memory_order_relaxed);
    search_output_reset();
    // This comes last because the master reads the settings above as soon as it runs.
    threads_start_master(position);
}

void search_stop() {
    // The flag is set before the broadcast. A master waiting in search_ponder_wait tests it under
    // the same lock, so it either sees the flag or is already asleep and gets woken.
    search_control.stop.store(1, std::memory_order_relaxed);
    pthread_mutex_lock(&search_control.ponder_lock);
    pthread_cond_broadcast(&search_control.ponder_changed);
    pthread_mutex_unlock(&search_control.ponder_lock);
    threads_stop_master();
}

void search_wait() { threads_wait_master(); }

bool search_running() { return threads_master_busy(); }

void search_ponderhit() {
    pthread_mutex_lock(&search_control.ponder_lock);
    // From here on search_time_check obeys the deadline, which it ignores while pondering.
    search_control.ponder.store(0, std::memory_order_relaxed);
    pthread_cond_broadcast(&search_control.ponder_changed);
    pthread_mutex_unlock(&search_control.ponder_lock);
}

void search_ponder_wait() {
    pthread_mutex_lock(&search_control.ponder_lock);
    // Both flags are tested again after every wake-up, since a condition wait can return without a
    // signal.
    while (search_control.ponder.load(std::memory_order_relaxed) &&
           !search_control.stop.load(std::memory_order_relaxed)) {
        timespec until;
        clock_gettime(CLOCK_REALTIME, &until);
        until.tv_nsec += PONDER_WAIT_SLICE_NS;
        // pthread_cond_timedwait takes an absolute time with nanoseconds below one second:
        // 950,000,000 plus the slice makes 1,050,000,000, carried to one second and 50,000,000.
        if (until.tv_nsec >= 1000000000L) {
            until.tv_sec += 1;
            until.tv_nsec -= 1000000000L;
        }
        pthread_cond_timedwait(&search_control.ponder_changed, &search_control.ponder_lock, &until);
    }
    pthread_mutex_unlock(&search_control.ponder_lock);
}

// Returns true only when the deadline has passed; a deadline of 0 means there is none. Otherwise
// it sets the next interval: at 1,000,000 nodes per second that is 100,000 nodes, but with 100 ms
// left only 50,000, shared among the threads.
bool search_time_check(uint64_t nodes) {
    int32_t deadline = search_control.deadline.load(std::memory_order_relaxed);
    int32_t remaining = clock_difference(deadline, time_now_ms());
    if (deadline != 0 && remaining <= 0 && !search_control.ponder.load(std::memory_order_relaxed)) {
        search_control.stop.store(1, std::memory_order_relaxed);
        return true;
    }
    double elapsed = search_elapsed_ms();
    if (elapsed < 1.0) elapsed = 1.0;
    int32_t nps = clamp_to_int32(static_cast<double>(nodes) / (elapsed * 0.001));
    search_control.nps.store(nps, std::memory_order_relaxed);
    double interval = nps * CHECK_SHARE_OF_SECOND;
    if (deadline != 0) interval = std::min(interval, remaining * CHECK_SHARE_OF_REMAINING * nps);
    // Each thread counts its own nodes towards its next check: its share of
    // the interval keeps the checks of all threads together as frequent.
    interval /= std::max(thread_count, 1);
    search_control.check_interval.store(clamp_to_int32(interval), std::memory_order_relaxed);
    return false;
}

// The counters are read one by one while threads may still be counting, so the total is
// approximate during a search.
uint64_t search_nodes() {
    uint64_t total = 0;
    for (int32_t i = 0; i < thread_count; ++i) total += threads[i]->nodes.load(std::memory_order_relaxed);
    return total;
}

void search_reset_nodes() {
    for (int32_t i = 0; i < thread_count; ++i) {
        threads[i]->nodes.store(0, std::memory_order_relaxed);
        threads[i]->nodes_since_check.store(0, std::memory_order_relaxed);
    }
}

int32_t search_elapsed_ms() {
    return clock_difference(time_now_ms(), search_control.start_time.load(std::memory_order_relaxed));
}

// Called after each searched move, so the cheap flags come first: abort concerns this thread
// alone, stop concerns all of them. A thread that exceeds the interval resets its own count and
// reads the clock for everyone. The answer can turn from false to true between two calls.
bool SearchThread::should_stop() {
    if (abort.load(std::memory_order_relaxed)) return true;
    if (search_control.stop.load(std::memory_order_relaxed)) return true;
    if (nodes_since_check.load(std::memory_order_relaxed) <= search_control.check_interval.load(std::memory_order_relaxed))
        return false;
    nodes_since_check.store(0, std::memory_order_relaxed);
    return search_time_check(search_nodes());
}
