#include <gtest/gtest.h>

#include "search/search_control.h"
#include "search/timeman.h"

namespace {

TEST(ReductionTable, TellingValues) {
    reduction_table_init();
    struct Case {
        int kind, depth, number, value;
    };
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
        search_control.nodes = 0;
        search_control.nodes_since_check = 0;
        search_control.check_interval = 0;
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
    for (const Case& c : cases) {
        int32_t now = time_now_ms();
        search_control.stop = 0;
        search_control.ponder = c.ponder;
        search_control.deadline = c.deadline_offset == 0 ? 0 : now + c.deadline_offset;
        search_control.start_time = now - 1000;
        search_control.nodes = 1000;
        search_control.nodes_since_check = 50;
        EXPECT_EQ(search_time_check(), c.stops) << c.deadline_offset << " " << c.ponder;
        EXPECT_EQ(search_control.stop.load() != 0, c.stops);
        if (!c.stops) {
            EXPECT_EQ(search_control.nodes_since_check.load(), 0);
        }
    }
}

TEST(TimeCheck, IntervalIsATenthOfASecondOrHalfTheRemainingTime) {
    ControlScope scope;
    struct Case {
        int32_t remaining;  // 0: no deadline
        int32_t interval;
    };
    // 2,000,000 nodes in about a second: 200,000 nodes a tenth of a second.
    const Case cases[] = {{0, 200000}, {10000, 200000}, {100, 100000}};
    for (const Case& c : cases) {
        int32_t now = time_now_ms();
        search_control.deadline = c.remaining == 0 ? 0 : now + c.remaining;
        search_control.start_time = now - 1000;
        search_control.nodes = 2000000;
        search_control.nodes_since_check = 1;
        ASSERT_FALSE(search_time_check());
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
    search_control.nodes = uint64_t(1) << 50;
    search_control.nodes_since_check = 1;
    ASSERT_FALSE(search_time_check());
    EXPECT_EQ(search_control.nps.load(), INT32_MAX);
    EXPECT_GT(search_control.check_interval.load(), 0);
}

}  // namespace
