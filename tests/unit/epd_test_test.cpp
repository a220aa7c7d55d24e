#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "board/output.h"
#include "eval/evaluate.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "uci/engine_globals.h"
#include "uci/epd_test.h"

namespace {

TEST(EpdTestNames, UnsolvedFileReplacesSevenCharactersFromTheFirstDot) {
    struct Case {
        const char* input;
        const char* unsolved;
    };
    const Case cases[] = {
        {"tests.epd", "tests_un.epd"},
        {"./tests.epd", "_un.epd.epd"},       // the first dot of the whole name
        {"suite.epdfile", "suite_un.epde"},   // seven replaced, the rest kept
        {"a.b", "a_un.epd"},                  // fewer when the name ends sooner
        {"suite", "suite_un.epd"},            // no dot: appended
        {"", "_un.epd"},
    };
    for (const Case& c : cases) EXPECT_EQ(epd_unsolved_name(c.input), c.unsolved) << c.input;
}

// The score written is that of the last evaluation; a count of 0 or less
// evaluates nothing and writes 0.
TEST(EvalTestRepeat, WritesTheLastScoreOrZero) {
    auto thread = std::make_unique<SearchThread>();
    SearchThread* saved = threads[0];
    threads[0] = thread.get();
    const std::string line = "4k3/8/8/8/8/8/4P3/R3K3 w Q - id \"up a rook\";";
    auto written = [&](int repeat) {
        std::ostringstream captured;
        std::streambuf* screen = out_redirect(captured.rdbuf());
        eval_test_position_repeat(line, repeat);
        out_redirect(screen);
        return captured.str();
    };
    const std::string once = written(1);
    thread->set_fen("4k3/8/8/8/8/8/4P3/R3K3 w Q -");
    const int score = evaluate(*thread, *thread);
    ASSERT_GT(score, 0);
    EXPECT_EQ(once, line + " e: " + std::to_string(score) + "\n");
    EXPECT_EQ(written(3), once);
    EXPECT_EQ(written(0), line + " e: 0\n");
    EXPECT_EQ(written(-2), line + " e: 0\n");
    threads[0] = saved;
}

}  // namespace
