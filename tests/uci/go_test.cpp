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

constexpr int REPLY_TIMEOUT_MS = 10000;

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += line.rfind(prefix, 0) == 0;
    return n;
}

// Searches whose limits end them: each reports exactly one move by itself.
// The clock cases give the side to move almost nothing and the other side a
// long clock, so reading the wrong clock would think for many seconds.
TEST(GoCommand, LimitsEndTheSearch) {
    const std::vector<std::string> scripts[] = {
        {"go depth 1"},
        {"go mate 3 depth 2"},
        {"go movetime 50"},
        {"go movetime -1"},
        {"go movetime -2147483648"},  // would read weeks ahead on the wrapping clock
        {"go wtime 1000 btime 600000"},
        {"position startpos moves e2e4", "go btime 1000 wtime 600000"},
        {"go wtime 4000 btime 600000 movestogo 1"},
        {"go ponder movetime 50", "ponderhit"},
    };
    for (const auto& script : scripts) {
        EngineProcess engine;
        for (const std::string& line : script) engine.send(line);
        EXPECT_TRUE(engine.wait_for("bestmove", REPLY_TIMEOUT_MS)) << script.back();
        engine.send("stop");  // the search is over: nothing more to report
        engine.send("isready");
        EXPECT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS)) << script.back();
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 0);
        EXPECT_EQ(count_prefix(engine.output(), "bestmove"), 1) << script.back();
        EXPECT_EQ(engine.error_text(), "") << script.back();
    }
}

// Commands that would change what a running search uses end it as "stop"
// would, with its one "bestmove", before they act; the others leave it alone.
TEST(GoCommand, CommandsDuringASearch) {
    struct Case {
        const char* command;
        bool stops;
        const char* reply;  // first line after the stopped search's move, if any
    } cases[] = {
        {"go depth 1", true, nullptr},
        {"ucinewgame", true, nullptr},
        {"setoption name Hash value 16", true, "info string Hash set to 16"},
        {"setoption name Threads value 2", true, "info string Threads set to 2"},
        {"setoption name Pawn hash value 2", true, "info string Pawn hash set to 2"},
        {"setoption name MultiPV value 2", false, "info string MultiPV set to 2"},
        {"setoption name Ponder value false", false, "info string Ponder set to false"},
        {"position startpos moves e2e4", false, nullptr},
        {"print", false, nullptr},
    };
    for (const Case& c : cases) {
        EngineProcess engine;
        engine.send("go infinite");
        engine.send("isready");
        ASSERT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS)) << c.command;
        engine.send(c.command);
        engine.send("isready");
        std::vector<std::string> lines;
        ASSERT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS, &lines)) << c.command;
        int first_bestmove = -1;
        for (size_t i = 0; i < lines.size() && first_bestmove < 0; i++)
            if (lines[i].rfind("bestmove", 0) == 0) first_bestmove = static_cast<int>(i);
        EXPECT_EQ(first_bestmove >= 0, c.stops) << c.command;
        if (c.reply) {
            int reply = -1;
            for (size_t i = 0; i < lines.size(); i++)
                if (lines[i] == c.reply) reply = static_cast<int>(i);
            EXPECT_GE(reply, 0) << c.command;
            if (c.stops) {
                EXPECT_GT(reply, first_bestmove) << c.command;
            }
        }
        engine.send("stop");
        engine.send("quit");
        EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 0) << c.command;
        int expected = std::string(c.command).rfind("go ", 0) == 0 ? 2 : 1;
        EXPECT_EQ(count_prefix(engine.output(), "bestmove"), expected) << c.command;
        EXPECT_EQ(engine.error_text(), "") << c.command;
    }
}

}  // namespace
