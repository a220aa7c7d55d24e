// Exactly one "bestmove" per search, however "go", "stop", "ponderhit" and
// "quit" meet the search threads: before the master wakes, while it searches,
// after it has finished, and back to back for hundreds of rounds.
#include <gtest/gtest.h>

#include "tests/uci/search_test_support.h"

using namespace search_test;

namespace {

TEST(SearchHandshake, StopWithoutSearchPrintsNothing) {
    Engine engine;
    engine.send("stop");
    engine.send("stop");
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);
    EXPECT_EQ(engine.quit(), 0);
}

struct RoundCase {
    const char* name;
    std::vector<std::string> round;  // one round of commands
    int rounds;
    int bestmoves_per_round;
};

const RoundCase ROUND_CASES[] = {
    // A search that ends by itself prints its line; the "stop" after it adds none.
    {"DepthThenStop", {"position startpos", "go depth 2", "stop"}, 200, 1},
    // "stop" meets the master anywhere from before it woke to after it finished.
    {"ClockThenStop", {"position startpos moves e2e4", "go wtime 1000 btime 1000", "stop"}, 300, 1},
    {"InfiniteThenStop", {"position startpos", "go infinite", "stop"}, 300, 1},
    {"PonderThenStop", {"position startpos", "go ponder wtime 5000 btime 5000", "stop"}, 200, 1},
    {"PonderThenPonderhitThenStop",
     {"position startpos", "go ponder wtime 5000 btime 5000", "ponderhit", "stop"}, 200, 1},
    // A new "go" ends the running search as "stop" would, then starts its own.
    {"GoOverInfinite", {"position startpos", "go infinite", "go depth 1"}, 100, 2},
    {"NewGameOverInfinite", {"position startpos", "go infinite", "ucinewgame"}, 100, 1},
    // A failing "go" starts nothing.
    {"WrongGoWord", {"position startpos", "go searchmoves e2e4"}, 50, 0},
};

void PrintTo(const RoundCase& c, std::ostream* os) { *os << c.name; }

class SearchRounds : public ::testing::TestWithParam<RoundCase> {};

TEST_P(SearchRounds, OneBestmovePerSearch) {
    const RoundCase& c = GetParam();
    Engine engine;
    for (int i = 0; i < c.rounds; ++i)
        for (const auto& line : c.round) engine.send(line);
    // Whatever still runs ends here; "stop" after a finite search prints nothing.
    engine.send("stop");
    std::vector<std::string> lines = engine.sync(120000);
    ASSERT_TRUE(lines.empty() || lines.back() != "<no readyok>") << "engine hung";
    int bestmoves = 0;
    for (const auto& line : lines)
        if (starts_with(line, "bestmove")) {
            ++bestmoves;
            EXPECT_TRUE(std::regex_match(line, BESTMOVE_LINE)) << line;
        }
    EXPECT_EQ(bestmoves, c.rounds * c.bestmoves_per_round);
    EXPECT_EQ(engine.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Handshake, SearchRounds, ::testing::ValuesIn(ROUND_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchHandshake, PonderAnswersOnlyAfterPonderhit) {
    Engine engine;
    // Depth 3 ends long before the reply is wanted; the master waits for the hit.
    engine.send("position startpos moves e2e4");
    engine.send("go ponder depth 3");
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);
    EXPECT_FALSE(engine.process.wait_for("bestmove", 300).has_value());
    engine.send("ponderhit");
    EXPECT_FALSE(engine.until_bestmove(20000).empty());
    engine.send("stop");
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);

    // Pondering on the clock: the deadline counts only from "ponderhit".
    engine.send("go ponder wtime 4000 btime 4000");
    EXPECT_FALSE(engine.process.wait_for("bestmove", 500).has_value());
    engine.send("ponderhit");
    EXPECT_FALSE(engine.until_bestmove(20000).empty());
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);
    EXPECT_EQ(engine.quit(), 0);
}

TEST(SearchHandshake, PonderAnswersAfterStop) {
    Engine engine;
    engine.send("position startpos");
    engine.send("go ponder depth 2");
    EXPECT_FALSE(engine.process.wait_for("bestmove", 300).has_value());
    engine.send("stop");
    std::vector<std::string> lines = engine.sync();
    EXPECT_EQ(count_prefix(lines, "bestmove"), 1);
    EXPECT_EQ(engine.quit(), 0);
}

TEST(SearchHandshake, InfiniteAnswersOnlyOnStop) {
    Engine engine;
    engine.send("position startpos");
    engine.send("go infinite depth 3");  // reaches its depth and goes idle silently
    EXPECT_FALSE(engine.process.wait_for("bestmove", 500).has_value());
    engine.send("stop");
    std::vector<std::string> lines = engine.sync();
    ASSERT_EQ(count_prefix(lines, "bestmove"), 1);
    engine.send("stop");
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);
    EXPECT_EQ(engine.quit(), 0);
}

// Options without a change handler may be set while the search reads them.
TEST(SearchHandshake, OptionsChangeDuringASearch) {
    Engine engine;
    engine.send("position startpos");
    engine.send("go infinite");
    for (int i = 0; i < 6; ++i) {
        // Give the search time to run between the changes.
        EXPECT_FALSE(engine.process.wait_for("bestmove", 100).has_value());
        engine.send(std::string("setoption name MultiPV value ") + (i % 2 ? "1" : "3"));
        engine.send("setoption name MultiPV delta value " + std::to_string(50 + i));
        engine.send(std::string("setoption name Ponder value ") + (i % 2 ? "true" : "false"));
    }
    engine.send("stop");
    std::vector<std::string> lines = engine.sync();
    EXPECT_EQ(count_prefix(lines, "bestmove"), 1);
    for (const auto& line : lines) {
        if (starts_with(line, "info multipv ")) {
            EXPECT_LE(std::stoi(line.substr(13)), 3) << line;
        }
    }
    EXPECT_EQ(engine.quit(), 0);
}

TEST(SearchHandshake, ReadyokDuringSearch) {
    Engine engine;
    engine.send("position startpos");
    engine.send("go infinite");
    for (int i = 0; i < 20; ++i) {
        std::vector<std::string> lines = engine.sync(5000);
        ASSERT_TRUE(lines.empty() || lines.back() != "<no readyok>");
        EXPECT_EQ(count_prefix(lines, "bestmove"), 0);
    }
    engine.send("stop");
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 1);
    EXPECT_EQ(engine.quit(), 0);
}

TEST(SearchHandshake, QuitDuringSearch) {
    // A finite search prints its answer as it is stopped; an infinite one does not.
    struct QuitCase {
        const char* go;
        int bestmoves;
    };
    for (const QuitCase& c : {QuitCase{"go wtime 100000 btime 100000", 1}, QuitCase{"go infinite", 0}}) {
        Engine engine;
        engine.send("position startpos");
        engine.send(c.go);
        engine.sync();
        EXPECT_EQ(engine.quit(), 0) << c.go;
        EXPECT_EQ(count_prefix(engine.process.output(), "bestmove"), c.bestmoves) << c.go;
    }
    // End of input behaves as "quit".
    ScriptResult result = run_engine_script({"position startpos", "go infinite"});
    EXPECT_EQ(result.status, 0);
}

TEST(SearchHandshake, ThreadsChangeBetweenSearches) {
    Engine engine;
    for (int threads : {1, 3, 2, 1}) {
        engine.send("setoption name Threads value " + std::to_string(threads));
        engine.send("position startpos");
        engine.send("go depth 4");
        EXPECT_FALSE(engine.until_bestmove().empty()) << threads;
    }
    // Rebuilding the pool under an infinite search ends that search first.
    engine.send("go infinite");
    engine.send("setoption name Pawn hash value 2");
    engine.send("go depth 2");
    std::vector<std::string> lines = engine.until_bestmove();
    EXPECT_FALSE(lines.empty());
    lines = engine.until_bestmove(5000);
    std::vector<std::string> rest = engine.sync();
    EXPECT_EQ(count_prefix(lines, "bestmove") + count_prefix(rest, "bestmove"), 1);
    EXPECT_EQ(engine.quit(), 0);
}

}  // namespace
