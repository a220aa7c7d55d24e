// The command loop through the real engine: dispatch on the first word,
// unknown words, end of input, and commands sent while a search runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace {

// Starts the engine as a child process, feeds it command lines and compares standard output, error
// text and exit status. Tests that need no timing hand a whole script to run_engine_script; those
// that depend on when input arrives or ends drive an EngineProcess step by step, with "readyok" as
// the sign that earlier lines were taken. Exact comparisons leave out the first four output lines,
// the banner.
constexpr size_t BANNER_LINES = 4;
constexpr int REPLY_TIMEOUT_MS = 10000;

// Output shorter than the banner gives an empty list, because begin() + BANNER_LINES would pass
// the end. Exactly four lines give an empty list too.
std::vector<std::string> after_banner(const std::vector<std::string>& out) {
    if (out.size() < BANNER_LINES) return {};
    return std::vector<std::string>(out.begin() + BANNER_LINES, out.end());
}

// A backward search from position 0 can match only at the start, so "info bestmove" is not a
// "bestmove" line.
bool starts_with(const std::string& line, const std::string& prefix) { return line.rfind(prefix, 0) == 0; }

int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int n = 0;
    for (const std::string& line : lines) n += starts_with(line, prefix);
    return n;
}

struct DispatchCase {
    std::vector<std::string> script;
    std::vector<std::string> out;  // after the banner
    std::string err;
};

// The second row has two "isready" words on one line but one reply. Blanks before the word and a
// trailing "\r" are dropped, case matters, and a blank line is reported as an unknown command with
// an empty name. No line after "quit" is answered, so that row expects no "readyok".
const DispatchCase dispatch_cases[] = {
    {{"isready"}, {"readyok"}, ""},
    {{"isready isready"}, {"readyok"}, ""},
    {{"  \t isready\r"}, {"readyok"}, ""},
    {{"Stop", "QUIT", "Isready", "isready"}, {"readyok"},
     "Unknown uci command: Stop\nUnknown uci command: QUIT\nUnknown uci command: Isready\n"},
    {{"", "   ", "isready"}, {"readyok"}, "Unknown uci command: \nUnknown uci command: \n"},
    {{"readyok", "isready"}, {"readyok"}, "Unknown uci command: readyok\n"},
    {{"quit", "isready"}, {}, ""},
    {{"stop", "ponderhit", "isready"}, {"readyok"}, ""},  // no search has run: nothing to report
};

TEST(CommandLoop, DispatchesOnTheFirstWord) {
    for (const DispatchCase& c : dispatch_cases) {
        ScriptResult result = run_engine_script(c.script);
        EXPECT_EQ(result.status, 0) << c.script[0];
        EXPECT_EQ(after_banner(result.out), c.out) << c.script[0];
        EXPECT_EQ(result.err, c.err) << c.script[0];
    }
}

TEST(CommandLoop, LeadingBlanksBeforeUci) {
    ScriptResult result = run_engine_script({"   uci"});
    std::vector<std::string> out = after_banner(result.out);
    ASSERT_FALSE(out.empty());
    EXPECT_EQ(out.front(), "id name Torvane android");
    EXPECT_EQ(out.back(), "uciok");
}

TEST(CommandLoop, LastLineWithoutLineBreakIsExecuted) {
    EngineProcess engine;
    // The first command carries its line break and the second has none, so only the end of input
    // can complete it.
    engine.send_raw("position startpos moves e2e4\nisready");
    engine.close_input();
    EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 0);
    std::vector<std::string> out = after_banner(engine.output());
    EXPECT_EQ(out, std::vector<std::string>{"readyok"});
}

TEST(CommandLoop, NewGameKeepsThePosition) {
    ScriptResult result = run_engine_script({"position startpos moves e2e4", "ucinewgame", "print"});
    EXPECT_EQ(result.status, 0);
    ASSERT_FALSE(result.out.empty());
    EXPECT_EQ(result.out.back(), "Moves: 1. e2e4 ");
}

TEST(CommandLoop, IsreadyIsAnsweredDuringASearch) {
    EngineProcess engine;
    engine.send("go infinite");
    engine.send("isready");
    std::vector<std::string> lines;
    ASSERT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS, &lines));
    // No move yet shows that the reply came during the search and not after it.
    EXPECT_EQ(count_prefix(lines, "bestmove"), 0);
    engine.send("stop");
    ASSERT_TRUE(engine.wait_for("bestmove", REPLY_TIMEOUT_MS));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 0);
    // output() still holds the lines wait_for went through, so 1 is the move reported for "stop",
    // and "quit" adds none.
    EXPECT_EQ(count_prefix(engine.output(), "bestmove"), 1);
}

// End of input ends the engine like "quit": a running search is stopped and,
// unless it was infinite, reports its move as it ends.
TEST(CommandLoop, EndOfInputDuringASearch) {
    struct Case {
        const char* go;
        int bestmoves;
    } cases[] = {{"go infinite", 0}, {"go movetime 600000", 1}, {"go depth 100", 1}};
    for (const Case& c : cases) {
        EngineProcess engine;
        engine.send(c.go);
        // The reply proves that "go" was taken before the input closes. Ten minutes of movetime is
        // far beyond the ten-second wait, so a timely exit there comes from the closed input.
        engine.send("isready");
        ASSERT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS)) << c.go;
        engine.close_input();
        EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 0) << c.go;
        EXPECT_EQ(count_prefix(engine.output(), "bestmove"), c.bestmoves) << c.go;
        EXPECT_EQ(engine.error_text(), "") << c.go;
    }
}

// A fatal error while a search runs ends the engine with status 1 and its
// message, not with a crash in the search threads as the process winds down.
TEST(CommandLoop, FatalErrorDuringASearch) {
    struct Case {
        const char* line;
        const char* err;
    } cases[] = {
        {"setoption name Ponder value yes", "Wron uci option value (Ponder:yes)\n"},
        {"position startpos moves e2e5", "Wrong move:e2e5!\n"},
        {"position fen 8/8/8 w - - 0 1", "bad fen:8/8/8 w - - 0 1\n"},
    };
    for (const Case& c : cases) {
        EngineProcess engine;
        engine.send("go infinite");
        engine.send("isready");
        ASSERT_TRUE(engine.wait_for("readyok", REPLY_TIMEOUT_MS)) << c.line;
        // No "quit" follows and the input stays open, so the exit has to come from this line
        // alone.
        engine.send(c.line);
        EXPECT_EQ(engine.wait_exit(REPLY_TIMEOUT_MS), 1) << c.line;
        EXPECT_EQ(engine.error_text(), c.err) << c.line;
    }
}

}  // namespace
