/*
 * Checks the reduction table, the rule that decides when a search thread stops, and the node
 * counters behind that rule. Each thread counts its own nodes since its last time check, and
 * should_stop looks at the clock only once that count exceeds the shared check_interval.
 * search_time_check turns a node total and the elapsed time into a speed and a new interval. The
 * control record is global, so the time tests reset it through ControlScope.
 */
#include <gtest/gtest.h>

#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "search/timeman.h"
#include "uci/option_values.h"

namespace {

TEST(ReductionTable, TellingValues) {
    reduction_table_init();
    struct Case {
        int kind, depth, number, value;
    };
    // Neighbouring numbers pin down where a value steps up: for kind 0 at depth 10, number 13
    // still gives 1 and 14 gives 2.
    const Case cases[] = {
        {1, 3, 4, 1},   {0, 3, 4, 0},   {0, 2, 63, 0},  {1, 2, 8, 0},  {1, 2, 9, 1},
        {0, 3, 15, 0},  {0, 3, 16, 1},  {0, 10, 3, 0},  {0, 10, 4, 1}, {0, 10, 13, 1},
        {0, 10, 14, 2}, {0, 63, 2, 0},  {0, 63, 3, 1},  {1, 3, 3, 0},  {1, 3, 16, 2},
        {1, 3, 60, 2},  {1, 3, 61, 3},  {1, 63, 63, 11}, {0, 63, 63, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reduction_table[c.kind][c.depth][c.number], c.value)
            << "[" << c.kind << "][" << c.depth << "][" << c.number << "]";
}

// Leaves the shared control record as a fresh start-up has it.
struct ControlScope {
    ~ControlScope() {
        search_control.stop = 0;
        search_control.ponder = 0;
        search_control.deadline = 0;
        search_control.check_interval = 0;
    }
};

// A pool of `count` threads for the length of a test.
struct PoolScope {
    // Saved by the member initialiser, which runs before the constructor body overwrites the
    // option.
    int32_t saved_threads = option_threads;
    explicit PoolScope(int32_t count) {
        // threads_create takes no argument, so the option must hold the size before the call.
        option_threads = count;
        threads_create();
    }
    ~PoolScope() {
        threads_destroy();
        option_threads = saved_threads;
    }
};

TEST(TimeCheck, DeadlineStopsUnlessPondering) {
    ControlScope scope;
    struct Case {
        int32_t deadline_offset;  // from now; 0 means no deadline
        bool ponder;
        bool stops;
    };
    const Case cases[] = {{-5, false, true}, {-5, true, false}, {0, false, false}, {60000, false, false}};
    SearchThread thread;
    // With abort clear, only the stop flag or the clock can make should_stop return true.
    thread.abort = 0;
    for (const Case& c : cases) {
        int32_t now = time_now_ms();
        search_control.stop = 0;
        search_control.ponder = c.ponder;
        search_control.deadline = c.deadline_offset == 0 ? 0 : now + c.deadline_offset;
        search_control.start_time = now - 1000;
        search_control.check_interval = 0;
        // 50 nodes against an interval of 0 make the check due at once in each case.
        thread.nodes_since_check = 50;
        EXPECT_EQ(thread.should_stop(), c.stops) << c.deadline_offset << " " << c.ponder;
        EXPECT_EQ(search_control.stop.load() != 0, c.stops);
        // A check that lets the search go on restarts the count, so the next interval is measured
        // from here.
        if (!c.stops) {
            EXPECT_EQ(thread.nodes_since_check.load(), 0);
        }
    }
}

TEST(TimeCheck, NoClockReadingBeforeTheIntervalHasPassed) {
    ControlScope scope;
    SearchThread thread;
    thread.abort = 0;
    search_control.stop = 0;
    search_control.deadline = time_now_ms() - 5;  // passed: a clock reading would stop
    search_control.check_interval = 100;
    // The comparison is strict: 100 nodes against an interval of 100 read no clock, and the 101st
    // does.
    thread.nodes_since_check = 100;
    EXPECT_FALSE(thread.should_stop());
    thread.count_node();
    EXPECT_TRUE(thread.should_stop());
}

// The shorter time wins. With 100 ms left, half is 50 ms, which at 2,000,000 nodes a second is
// 100,000 nodes, or 25,000 for each of four threads. With 10,000 ms left, half is far above the
// tenth of a second, so 200,000 stands.
TEST(TimeCheck, IntervalIsATenthOfASecondOrHalfTheRemainingTime) {
    ControlScope scope;
    struct Case {
        int32_t threads;
        int32_t remaining;  // 0: no deadline
        int32_t interval;
    };
    // 2,000,000 nodes in about a second: 200,000 nodes a tenth of a second,
    // shared out among the threads, each of which counts its own.
    const Case cases[] = {{1, 0, 200000}, {1, 10000, 200000}, {1, 100, 100000}, {4, 0, 50000}, {4, 100, 25000}};
    for (const Case& c : cases) {
        PoolScope pool(c.threads);
        int32_t now = time_now_ms();
        search_control.deadline = c.remaining == 0 ? 0 : now + c.remaining;
        search_control.start_time = now - 1000;
        ASSERT_FALSE(search_time_check(2000000));
        // The clock may tick between readings; the shape of the rule is what counts.
        EXPECT_NEAR(search_control.check_interval.load(), c.interval, c.interval / 20) << c.remaining;
        EXPECT_NEAR(search_control.nps.load(), 2000000, 100000);
    }
}

TEST(TimeCheck, HugeRatesDoNotOverflow) {
    ControlScope scope;
    int32_t now = time_now_ms();
    search_control.deadline = 0;
    search_control.start_time = now;  // elapsed counts as at least 1 ms
    // 2^50 nodes in 1 ms is about 10^18 a second, far beyond 32 bits, so the speed is capped and
    // the interval must not wrap to zero or below.
    ASSERT_FALSE(search_time_check(uint64_t(1) << 50));
    EXPECT_EQ(search_control.nps.load(), INT32_MAX);
    EXPECT_GT(search_control.check_interval.load(), 0);
}

TEST(NodeCounts, EveryThreadCountsItsOwnAndTheSearchSumsThem) {
    PoolScope pool(3);
    search_reset_nodes();
    for (int i = 0; i < 3; ++i)
        for (int n = 0; n <= i; ++n) threads[i]->count_node();
    // The threads have counted 1, 2 and 3 nodes; this call brings the sum to 7.
    threads[0]->count_root_node();
    EXPECT_EQ(search_nodes(), 7u);
    EXPECT_EQ(threads[0]->nodes_since_check.load(), 1) << "a root search call counts no time-check node";
    EXPECT_EQ(threads[2]->nodes_since_check.load(), 3);
    search_reset_nodes();
    EXPECT_EQ(search_nodes(), 0u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(threads[i]->nodes_since_check.load(), 0);
}

}  // namespace
