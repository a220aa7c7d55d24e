// The grammar of every line a search prints, checked line by line, and what
// the lines must say for a few telling positions.
#include <gtest/gtest.h>

#include <regex>

#include "tests/uci/search_test_support.h"

using namespace search_test;

namespace {

struct OutputCase {
    const char* name;
    std::vector<std::string> setup;  // sent before "go"
    std::string go;
    int max_multipv;             // highest "info multipv" index allowed; 0: no such line at all
    int min_multipv;             // lowest count of distinct indexes expected (0: none required)
    bool expects_currmove;       // a deep search announces its root moves
    std::string score_of_last;   // score words of the last "info multipv 1" line, "" to skip
    std::string bestmove;        // expected best move, "" to skip
    std::string final_depth;     // the status line before "bestmove"
};

const char* const TWO_MOVES_FEN = "1r5k/8/8/8/8/8/P7/K7 w - - 0 1";          // a2a3, a2a4
const char* const MATE_IN_ONE_FEN = "6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1";      // a1a8#
const char* const MATED_IN_ONE_FEN = "k7/8/1K6/8/8/8/8/7R b - - 0 1";         // a8b8 forced, h1h8#

const OutputCase OUTPUT_CASES[] = {
    {"Depth1", {"position startpos"}, "go depth 1", 0, 0, false, "", "", "info depth 1 "},
    {"Depth5", {"position startpos"}, "go depth 5", 1, 1, false, "", "", "info depth 5 "},
    {"Depth10", {"position startpos moves e2e4 e7e5"}, "go depth 10", 1, 1, true, "", "", "info depth 10 "},
    {"MultiPv3", {"setoption name MultiPV value 3", "position startpos"}, "go depth 6", 3, 3, false, "", "",
     "info depth 6 "},
    {"MultiPv3TwoLegalMoves",
     {"setoption name MultiPV value 3", std::string("position fen ") + TWO_MOVES_FEN},
     "go depth 6", 2, 2, false, "", "", "info depth 6 "},
    {"MateInOne", {std::string("position fen ") + MATE_IN_ONE_FEN}, "go depth 6", 1, 1, false, "score mate 1",
     "a1a8", "info depth 6 "},
    {"MatedInOne", {std::string("position fen ") + MATED_IN_ONE_FEN}, "go depth 6", 1, 1, false,
     "score mate -1", "a8b8", "info depth 6 "},
    // A depth beyond what the table can store is cut to 127.
    {"DepthClampedToTable", {std::string("position fen ") + MATE_IN_ONE_FEN}, "go depth 300", 1, 1, true,
     "score mate 1", "a1a8", "info depth 127 "},
    // Without a depth the search ends after iteration 50, long before the clock.
    {"DefaultDepthLimit", {std::string("position fen ") + MATE_IN_ONE_FEN}, "go movetime 20000", 1, 1, true,
     "score mate 1", "a1a8", "info depth 50 "},
    // The only legal move is played at once: no iteration, so depth 0.
    {"SingleMoveMovetime", {std::string("position fen ") + MATED_IN_ONE_FEN}, "go movetime 20000", 0, 0, false,
     "", "a8b8", "info depth 0 "},
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class SearchOutput : public ::testing::TestWithParam<OutputCase> {};

TEST_P(SearchOutput, EveryLineFollowsTheGrammar) {
    const OutputCase& c = GetParam();
    Engine engine;
    for (const auto& line : c.setup) engine.send(line);
    engine.sync();
    engine.send(c.go);
    std::vector<std::string> lines = engine.until_bestmove(c.go == "go movetime 20000" ? 10000 : 60000);
    ASSERT_FALSE(lines.empty()) << "no bestmove";
    ASSERT_GE(lines.size(), 2u);

    std::set<int> indexes;
    std::string last_first_line;
    bool saw_currmove = false;
    for (size_t i = 0; i + 1 < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (starts_with(line, "info multipv ")) {
            ASSERT_TRUE(std::regex_match(line, MULTIPV_LINE)) << line;
            int index = std::stoi(line.substr(13));
            EXPECT_LE(index, c.max_multipv) << line;
            indexes.insert(index);
            if (index == 1) last_first_line = line;
        } else if (starts_with(line, "info currmovenumber ")) {
            ASSERT_TRUE(std::regex_match(line, CURRMOVE_LINE)) << line;
            ASSERT_GT(i, 0u);
            EXPECT_TRUE(std::regex_match(lines[i - 1], STATUS_LINE)) << "before currmove: " << lines[i - 1];
            saw_currmove = true;
        } else {
            EXPECT_TRUE(std::regex_match(line, STATUS_LINE)) << line;
        }
    }
    EXPECT_TRUE(std::regex_match(lines.back(), BESTMOVE_LINE)) << lines.back();
    EXPECT_TRUE(starts_with(lines[lines.size() - 2], c.final_depth)) << lines[lines.size() - 2];
    EXPECT_GE(static_cast<int>(indexes.size()), c.min_multipv);
    if (c.max_multipv == 0) {
        EXPECT_TRUE(indexes.empty());
    }
    EXPECT_EQ(saw_currmove, c.expects_currmove);
    if (!c.score_of_last.empty()) {
        EXPECT_NE(last_first_line.find(" " + c.score_of_last + " "), std::string::npos) << last_first_line;
    }
    if (!c.bestmove.empty()) {
        EXPECT_EQ(best_and_ponder(lines.back()).first, c.bestmove);
    }

    // Nothing further arrives for this search.
    EXPECT_EQ(count_prefix(engine.sync(), "bestmove"), 0);
    EXPECT_EQ(engine.quit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Searches, SearchOutput, ::testing::ValuesIn(OUTPUT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SearchOutputNoMove, RootWithoutLegalMoveAnswersNullMove) {
    const std::vector<std::string> fens = {
        "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1",  // stalemate
        "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1", // checkmate
    };
    for (const auto& fen : fens) {
        Engine engine;
        // An earlier search leaves its move behind; it must not be named.
        engine.send("position startpos");
        engine.send("go depth 3");
        ASSERT_FALSE(engine.until_bestmove().empty());
        engine.send("position fen " + fen);
        engine.send("go depth 5");
        std::vector<std::string> lines = engine.until_bestmove();
        ASSERT_GE(lines.size(), 2u) << fen;
        EXPECT_EQ(lines.back(), "bestmove 0000") << fen;
        EXPECT_TRUE(std::regex_match(lines[lines.size() - 2], STATUS_LINE)) << lines[lines.size() - 2];
        EXPECT_EQ(engine.quit(), 0);
    }
}

// Only a8a1 mates. The other lines fall below the first line's score less the
// delta, so they hold that threshold as an upper bound: a mate score printed
// for them without the bound word would be a false mate.
TEST(SearchOutputMultiPv, LinesBelowTheThresholdAreUpperBounds) {
    Engine engine;
    engine.send("setoption name MultiPV value 3");
    engine.send("position fen r5k1/8/8/8/8/8/5PPP/6K1 b - - 0 1");
    engine.send("go depth 6");
    std::vector<std::string> lines = engine.until_bestmove();
    ASSERT_FALSE(lines.empty());
    std::string last[4];
    for (const std::string& line : lines) {
        if (!starts_with(line, "info multipv ")) continue;
        ASSERT_TRUE(std::regex_match(line, MULTIPV_LINE)) << line;
        const int index = std::stoi(line.substr(13));
        ASSERT_LE(index, 3) << line;
        last[index] = line;
        if (index > 1 && line.find(" score mate ") != std::string::npos) {
            EXPECT_NE(line.find(" upperbound "), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(starts_with(last[1], "info multipv 1 score mate 1 depth 6 ")) << last[1];
    for (int i = 2; i <= 3; ++i) EXPECT_NE(last[i].find(" upperbound depth 6 "), std::string::npos) << last[i];
    EXPECT_EQ(engine.quit(), 0);
}

TEST(SearchOutputPonder, PonderWordFollowsTheOption) {
    for (bool ponder : {true, false}) {
        Engine engine;
        engine.send(std::string("setoption name Ponder value ") + (ponder ? "true" : "false"));
        engine.send("position startpos");
        engine.send("go depth 7");
        std::vector<std::string> lines = engine.until_bestmove();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(!best_and_ponder(lines.back()).second.empty(), ponder) << lines.back();
        EXPECT_EQ(engine.quit(), 0);
    }
}

}  // namespace
