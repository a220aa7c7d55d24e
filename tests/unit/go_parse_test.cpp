// The words of "go" read into the search limits and the ponder flag.
#include <gtest/gtest.h>

#include <sstream>

#include "search/search_control.h"
#include "uci/go_command.h"
#include "uci/search_limits.h"

namespace {

// One "go" line and what the reader must make of it. The limits and the ponder flag are compared
// in rejected rows too, so "ponder depth 5x" still expects depth 5 and ponder set: what was read
// before the bad word stays.
struct GoCase {
    const char* words;
    bool starts;  // false: an unknown word, no search
    SearchLimits limits;
    bool ponder;
};

// The pointer to member lets one helper set any int32_t limit. Calls nest to set several, as the
// innermost result becomes the base of the next: wtime 1000 first, then btime 1000 on top.
SearchLimits with(int32_t SearchLimits::*field, int32_t value, SearchLimits limits = SearchLimits{}) {
    limits.*field = value;
    return limits;
}

// The five values all differ, so a word stored in the wrong field shows up as a mismatch. The test
// also uses this set as the leftover of an earlier search.
SearchLimits all_clocks() {
    SearchLimits limits{};
    limits.wtime = 300000;
    limits.btime = 200000;
    limits.winc = 2000;
    limits.binc = 1000;
    limits.movestogo = 30;
    return limits;
}

SearchLimits infinite() {
    SearchLimits limits{};
    limits.infinite = true;
    return limits;
}

// The parameter is 64 bits wide because the 5000000000 used below does not fit in 32.
SearchLimits nodes(uint64_t value) {
    SearchLimits limits{};
    limits.nodes = value;
    return limits;
}

// A number that cannot be read is not an unknown word: the search still starts and nothing is
// printed. It does end the reading, so "wtime abc btime 1000" leaves btime at its default, and the
// overflowing depth is dropped together with the movetime after it.
const GoCase go_cases[] = {
    {"", true, SearchLimits{}, false},
    {"wtime 300000 btime 200000 winc 2000 binc 1000 movestogo 30", true, all_clocks(), false},
    {"movestogo 30 binc 1000 winc 2000 btime 200000 wtime 300000", true, all_clocks(), false},
    {"ponder wtime 1000 btime 1000", true, with(&SearchLimits::btime, 1000, with(&SearchLimits::wtime, 1000)), true},
    {"infinite", true, infinite(), false},
    {"depth 8", true, with(&SearchLimits::depth, 8), false},
    {"movetime 500", true, with(&SearchLimits::movetime, 500), false},
    {"nodes 5000000000", true, nodes(5000000000ULL), false},
    {"mate 3", true, with(&SearchLimits::mate, 3), false},
    {"searchmoves e2e4", false, SearchLimits{}, false},
    {"ponder depth 5x", false, with(&SearchLimits::depth, 5), true},
    {"wtime abc btime 1000", true, SearchLimits{}, false},
    {"wtime 100 wtime abc", true, with(&SearchLimits::wtime, 100), false},
    {"depth 99999999999 movetime 5", true, SearchLimits{}, false},
    {"movetime", true, SearchLimits{}, false},
    {"depth +7", true, with(&SearchLimits::depth, 7), false},
};

TEST(GoCommand, ReadsLimitsAndPonderFlag) {
    for (const GoCase& c : go_cases) {
        search_limits = all_clocks();  // nothing of an earlier "go" carries over
        // Raised beforehand, so that a row expecting no pondering passes only if the call itself
        // clears the flag.
        search_control.ponder.store(1, std::memory_order_relaxed);
        std::istringstream stream(c.words);
        testing::internal::CaptureStderr();
        bool starts = search_limits_read(stream);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(starts, c.starts) << c.words;
        // A message on stderr is expected exactly when the line is rejected.
        EXPECT_EQ(err.empty(), c.starts) << c.words;
        const SearchLimits& got = search_limits;
        EXPECT_EQ(got.btime, c.limits.btime) << c.words;
        EXPECT_EQ(got.wtime, c.limits.wtime) << c.words;
        EXPECT_EQ(got.binc, c.limits.binc) << c.words;
        EXPECT_EQ(got.winc, c.limits.winc) << c.words;
        EXPECT_EQ(got.movestogo, c.limits.movestogo) << c.words;
        EXPECT_EQ(got.infinite, c.limits.infinite) << c.words;
        EXPECT_EQ(got.movetime, c.limits.movetime) << c.words;
        EXPECT_EQ(got.depth, c.limits.depth) << c.words;
        EXPECT_EQ(got.mate, c.limits.mate) << c.words;
        EXPECT_EQ(got.nodes, c.limits.nodes) << c.words;
        EXPECT_EQ(search_control.ponder.load(std::memory_order_relaxed) != 0, c.ponder) << c.words;
    }
}

}  // namespace
