// The time manager's rule, with the clock reading passed in.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "search/timeman.h"

namespace {

// Nonzero, because a deadline of 0 means none: a spent move time then shows up as exactly NOW,
// while from a reading of 0 it comes back as 1.
constexpr int32_t NOW = 1000000;
constexpr int32_t MAX32 = std::numeric_limits<int32_t>::max();

// White comes before black in each pair. A movestogo of 0 stands for a count not given, which the
// write-back test sees turned into 40.
SearchLimits clocks(int32_t wtime, int32_t btime, int32_t winc = 0, int32_t binc = 0, int32_t movestogo = 0) {
    SearchLimits limits{};
    limits.wtime = wtime;
    limits.btime = btime;
    limits.winc = winc;
    limits.binc = binc;
    limits.movestogo = movestogo;
    return limits;
}

SearchLimits fixed_time(int32_t movetime) {
    SearchLimits limits{};
    limits.movetime = movetime;
    return limits;
}

struct BudgetCase {
    const char* name;
    SearchLimits limits;
    Color side;
    bool ponder;
    int32_t budget;  // deadline - NOW, or 0 for no deadline
};

class TimeBudget : public testing::TestWithParam<BudgetCase> {};

TEST_P(TimeBudget, DeadlineIsNowPlusBudget) {
    // A copy, because time_deadline_for writes into the limits it is handed and the test parameter
    // is const.
    BudgetCase c = GetParam();
    int32_t deadline = time_deadline_for(c.limits, c.side, c.ponder, NOW);
    // No deadline needs its own branch: the difference would be 0 - 1000000, not 0.
    if (c.budget == 0)
        EXPECT_EQ(deadline, 0);
    else  // a difference on the wrapping clock
        EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(deadline) - static_cast<uint32_t>(NOW)), c.budget);
}

// The expected figures fit 3000 being taken off each clock first. For short_clock, 7000 / 40 is
// 175 and nine tenths of that is 157; for long_clock, 57000 / 40 is 1425 and 1.3 times that is
// 1852. capped_by_own_time gives seven tenths of the 2000 left, largest_clocks the same share of
// MAX32 - 3000. With 3000 or less on the own clock these cases expect 10, even when pondering. The
// case names become test names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    WorkedCases, TimeBudget,
    testing::Values(
        BudgetCase{"movetime", fixed_time(500), WHITE, false, 500},
        BudgetCase{"movetime_ponder", fixed_time(500), WHITE, true, 1000},
        BudgetCase{"no_clocks", SearchLimits{}, WHITE, false, 0},
        BudgetCase{"clocks_summing_to_zero", clocks(5, -5), BLACK, false, 0},
        BudgetCase{"short_clock", clocks(10000, 10000), WHITE, false, 157},
        BudgetCase{"short_clock_ponder", clocks(10000, 10000), WHITE, true, 204},
        BudgetCase{"long_clock", clocks(60000, 60000), WHITE, false, 1852},
        BudgetCase{"opponent_counts_white", clocks(300000, 200000, 2000, 2000, 20), WHITE, false, 25025},
        BudgetCase{"opponent_counts_black", clocks(200000, 300000, 2000, 2000, 20), BLACK, false, 25090},
        BudgetCase{"capped_by_own_time", clocks(5000, 5000, 10000, 10000, 2), WHITE, false, 1400},
        BudgetCase{"own_exactly_10000", clocks(13000, 13000, 0, 0, 11), WHITE, false, 818},
        BudgetCase{"last_move", clocks(5000, 60000, 0, 0, 1), WHITE, false, 1800},
        BudgetCase{"last_move_black", clocks(60000, 5000, 0, 0, 1), BLACK, false, 1800},
        BudgetCase{"last_move_short", clocks(3000, 60000, 0, 0, 1), WHITE, false, 10},
        BudgetCase{"inside_margin", clocks(2000, 60000), WHITE, false, 10},
        BudgetCase{"inside_margin_ponder", clocks(3000, 60000, 0, 0, 30), WHITE, true, 10},
        BudgetCase{"largest_clocks", clocks(MAX32, MAX32, MAX32, MAX32, 20), WHITE, false, 1503236452},
        BudgetCase{"largest_movetime_ponder", fixed_time(MAX32), WHITE, true, MAX32}),
    [](const testing::TestParamInfo<BudgetCase>& info) { return std::string(info.param.name); });

TEST(TimeManager, WritesBackTheClockFieldsItUsed) {
    SearchLimits limits = clocks(10000, 20000);
    time_deadline_for(limits, WHITE, false, NOW);
    EXPECT_EQ(limits.wtime, 7000);
    EXPECT_EQ(limits.btime, 17000);
    EXPECT_EQ(limits.movestogo, 40);

    SearchLimits last = clocks(60000, 5000, 0, 0, 1);
    // Black is to move, so btime ends as the budget, nine tenths of 5000 - 3000, while wtime just
    // loses the 3000.
    time_deadline_for(last, BLACK, false, NOW);
    EXPECT_EQ(last.btime, 1800);  // the own budget
    EXPECT_EQ(last.wtime, 57000);

    // A fixed move time bypasses the clocks: 9000 stays as it was and movestogo is not raised to
    // 40.
    SearchLimits fixed = fixed_time(500);
    fixed.wtime = 9000;
    time_deadline_for(fixed, WHITE, false, NOW);
    EXPECT_EQ(fixed.wtime, 9000);
    EXPECT_EQ(fixed.movestogo, 0);
}

TEST(TimeManager, DeadlineWrapsWithTheClockAndNeverLandsOnZero) {
    SearchLimits limits = fixed_time(500);
    // Adding 500 passes MAX32 and wraps to -2147483249; the unsigned subtraction still gives 500.
    int32_t now = MAX32 - 100;
    int32_t deadline = time_deadline_for(limits, WHITE, false, now);
    EXPECT_LT(deadline, 0);
    EXPECT_EQ(static_cast<uint32_t>(deadline) - static_cast<uint32_t>(now), 500u);

    // -500 + 500 is 0, which would read as no deadline, so the result moves on to 1.
    EXPECT_EQ(time_deadline_for(limits, WHITE, false, -500), 1);
}

// A negative move time is already spent: the deadline is now, never a point
// that the wrapping clock reads as weeks ahead.
TEST(TimeManager, NegativeMoveTimeEndsAtOnce) {
    // The minimum is included because doubling it for pondering does not fit in 32 bits.
    for (int32_t movetime : {-1, -1000, std::numeric_limits<int32_t>::min()}) {
        for (bool ponder : {false, true}) {
            SearchLimits limits = fixed_time(movetime);
            EXPECT_EQ(time_deadline_for(limits, WHITE, ponder, NOW), NOW) << movetime << " " << ponder;
        }
    }
    SearchLimits limits = fixed_time(-1);
    EXPECT_EQ(time_deadline_for(limits, WHITE, false, 0), 1);
}

}  // namespace
