// "go" through the real engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace {

struct WrongGoCase {
    std::string line;
    std::string err;
};

const WrongGoCase wrong_go_cases[] = {
    {"go searchmoves e2e4", "Wrong go command: searchmoves\n"},
    {"go depth 5x", "Wrong go command: x\n"},
    {"go wtime 1000 Depth 3", "Wrong go command: Depth\n"},
};

TEST(GoCommand, UnknownWordStartsNoSearch) {
    for (const WrongGoCase& c : wrong_go_cases) {
        ScriptResult result = run_engine_script({c.line, "isready", "stop", "isready"});
        EXPECT_EQ(result.status, 0) << c.line;
        EXPECT_EQ(result.err, c.err) << c.line;
        for (const std::string& line : result.out) {
            EXPECT_NE(line.rfind("bestmove", 0), 0u) << c.line;
            EXPECT_NE(line.rfind("info depth", 0), 0u) << c.line;
        }
    }
}

}  // namespace
