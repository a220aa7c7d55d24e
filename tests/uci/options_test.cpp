// "uci" and "setoption" through the real engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace {

constexpr size_t BANNER_LINES = 4;

// Standard output after the banner, up to and without the final "readyok".
std::vector<std::string> replies(const ScriptResult& result) {
    std::vector<std::string> lines;
    for (size_t i = BANNER_LINES; i < result.out.size(); i++) lines.push_back(result.out[i]);
    if (!lines.empty() && lines.back() == "readyok") lines.pop_back();
    return lines;
}

std::vector<std::string> uci_reply() {
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    long threads = std::clamp(processors, 1L, 16L);
    return {
        "id name Torvane android",
        "id author Holvenar",
        "option name Hash type spin default 128 min 1 max 1000",
        "option name Ponder type check default true",
        "option name UCI_EngineAbout type string default https://torvane.example.org",
        "option name MultiPV type spin default 1 min 1 max 40",
        "option name MultiPV delta type spin default 100 min 1 max 30000",
        "option name Threads type spin default " + std::to_string(threads) + " min 1 max 16",
        "option name Pawn hash type spin default 1 min 1 max 4",
        "option name Material hash type spin default 1 min 1 max 4",
        "option name Quiescence hash type spin default 1 min 1 max 4",
        "uciok",
    };
}

TEST(UciCommand, IdentifiesAndListsTheCreationDefaults) {
    ScriptResult result = run_engine_script({"uci", "setoption name Hash value 64", "setoption name Ponder value false",
                                             "setoption name UCI_EngineAbout value other text", "uci", "isready"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    std::vector<std::string> expected = uci_reply();
    expected.push_back("info string Hash set to 64");
    expected.push_back("info string Ponder set to false");
    expected.push_back("info string UCI_EngineAbout set to other text");
    for (const std::string& line : uci_reply()) expected.push_back(line);
    EXPECT_EQ(replies(result), expected);
}

struct SetCase {
    std::vector<std::string> lines;
    std::vector<std::string> replies;
};

const std::string LONG_WORD(300, 'a');

const SetCase set_cases[] = {
    {{"setoption name Hash value 64"}, {"info string Hash set to 64"}},
    {{"setoption name Hash value 1"}, {"info string Hash set to 1"}},
    {{"setoption name Hash value abc"}, {"info string Hash set to 128"}},
    {{"setoption name Hash"}, {"info string Hash set to 128"}},
    {{"setoption name Hash value 5000000000"}, {"info string Hash set to 128"}},
    {{"setoption name Hash value 64 extra words"}, {"info string Hash set to 64"}},
    {{"setoption name Hash value 64", "setoption name Hash value x"},
     {"info string Hash set to 64", "info string Hash set to 64"}},
    {{"setoption name hash value 64", "setoption name Hashes value 64", "setoption Hash value 64",
      "setoption", "setoption name", "setoption name value 5"},
     {}},
    {{"setoption name Ponder value false"}, {"info string Ponder set to false"}},
    {{"setoption name Ponder value true"}, {"info string Ponder set to true"}},
    {{"setoption name MultiPV value 40"}, {"info string MultiPV set to 40"}},
    {{"setoption name MultiPV delta value 50"}, {"info string MultiPV delta set to 50"}},
    {{"setoption name Threads value 4"}, {"info string Threads set to 4"}},
    {{"setoption name Threads value 1"}, {"info string Threads set to 1"}},
    {{"setoption name Pawn hash value 4"}, {"info string Pawn hash set to 4"}},
    {{"setoption name Material hash value 2"}, {"info string Material hash set to 2"}},
    {{"setoption name Quiescence hash value 3"}, {"info string Quiescence hash set to 3"}},
    {{"setoption name UCI_EngineAbout value a  b "}, {"info string UCI_EngineAbout set to a  b "}},
    {{"setoption name UCI_EngineAbout"}, {"info string UCI_EngineAbout set to https://torvane.example.org"}},
    {{"setoption name UCI_EngineAbout value " + LONG_WORD},
     {"info string UCI_EngineAbout set to " + LONG_WORD.substr(0, 255)}},
    // After the first word at most 199 characters of the line are kept.
    {{"setoption name UCI_EngineAbout value a " + LONG_WORD},
     {"info string UCI_EngineAbout set to a " + LONG_WORD.substr(0, 198)}},
};

TEST(SetoptionCommand, SetsAndReports) {
    for (const SetCase& c : set_cases) {
        std::vector<std::string> script = c.lines;
        script.push_back("isready");
        ScriptResult result = run_engine_script(script);
        EXPECT_EQ(result.status, 0) << c.lines[0];
        EXPECT_EQ(result.err, "") << c.lines[0];
        EXPECT_EQ(replies(result), c.replies) << c.lines[0];
        ASSERT_FALSE(result.out.empty());
        EXPECT_EQ(result.out.back(), "readyok") << c.lines[0];
    }
}

struct FatalSetCase {
    std::string line;
    std::string err;
};

const FatalSetCase fatal_set_cases[] = {
    {"setoption name Hash value 0", "Wrong uci option value(Hash:0)"},
    {"setoption name Hash value 1001", "Wrong uci option value(Hash:1001)"},
    {"setoption name Hash value -5", "Wrong uci option value(Hash:-5)"},
    {"setoption name MultiPV value 41", "Wrong uci option value(MultiPV:41)"},
    {"setoption name MultiPV delta value 30001", "Wrong uci option value(MultiPV delta:30001)"},
    {"setoption name Threads value 0", "Wrong uci option value(Threads:0)"},
    {"setoption name Threads value 17", "Wrong uci option value(Threads:17)"},
    {"setoption name Pawn hash value 5", "Wrong uci option value(Pawn hash:5)"},
    {"setoption name Material hash value 0", "Wrong uci option value(Material hash:0)"},
    {"setoption name Quiescence hash value 5", "Wrong uci option value(Quiescence hash:5)"},
    {"setoption name Ponder value False", "Wron uci option value (Ponder:False)"},
    {"setoption name Ponder value", "Wron uci option value (Ponder:value)"},
    {"setoption name Ponder", "Wron uci option value (Ponder:)"},
};

TEST(SetoptionCommand, InvalidValuesEndTheEngine) {
    for (const FatalSetCase& c : fatal_set_cases) {
        ScriptResult result = run_engine_script({c.line, "isready"});
        EXPECT_EQ(result.status, 1) << c.line;
        EXPECT_EQ(result.err, c.err + "\n") << c.line;
        EXPECT_TRUE(replies(result).empty()) << c.line;
        for (const std::string& line : result.out) EXPECT_NE(line, "readyok") << c.line;
    }
}

}  // namespace
