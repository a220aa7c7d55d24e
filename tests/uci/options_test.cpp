// "uci" and "setoption" through the real engine.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"
#include "tests/uci/search_test_support.h"

namespace {

// Checks what the engine answers to "uci" and "setoption", then whether the options really take
// effect. The reply tests run a script and compare everything between the banner and the last
// "readyok", along with error text and exit status. The table tests compare the output of
// fixed-depth searches in separate engines, since a leftover or resized table changes what a
// search prints. The pool test counts the threads of the live process through /proc, so it needs
// Linux.
constexpr size_t BANNER_LINES = 4;

// Standard output after the banner, up to and without the final "readyok".
std::vector<std::string> replies(const ScriptResult& result) {
    std::vector<std::string> lines;
    for (size_t i = BANNER_LINES; i < result.out.size(); i++) lines.push_back(result.out[i]);
    // One "readyok" is dropped, and only at the end: one in the middle stays and fails the
    // comparison, and an engine that ended early loses no real reply.
    if (!lines.empty() && lines.back() == "readyok") lines.pop_back();
    return lines;
}

std::vector<std::string> uci_reply() {
    long processors = sysconf(_SC_NPROCESSORS_ONLN);
    // The Threads default depends on the machine, so the expected text is computed here: 8
    // processors give 8, 64 give 16, and a failed sysconf, which returns -1, gives 1.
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
    // The options change between the two "uci" commands, yet the second list must equal the first:
    // Hash is set to 64 and is still listed with default 128.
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

// The lines of one case go to the same engine, so a later line can show what an earlier one left
// behind. Empty replies mean that the lines are ignored without a message.
struct SetCase {
    std::vector<std::string> lines;
    std::vector<std::string> replies;
};

// Longer than both text limits tested below, 255 and 199 characters, so each of them has to cut
// it.
const std::string LONG_WORD(300, 'a');

// A missing, unreadable or too large number keeps the value in force and reports it: "abc" gives
// 128 in a new engine, but "x" after 64 gives 64. Names must match whole and in case, so "hash"
// and "Hashes" do nothing. In the last row the blank after "a" is one of the 199 characters kept,
// which leaves 198 of the long word.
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
        // replies() has removed this line, so the engine's survival is checked on the raw output.
        EXPECT_EQ(result.out.back(), "readyok") << c.lines[0];
    }
}

struct FatalSetCase {
    std::string line;
    std::string err;
};

// Numbers that can be read but lie outside the range are fatal, unlike unreadable ones, which keep
// the old value. Most rows sit one step past a limit, such as 0 and 1001 for Hash with its range
// of 1 to 1000. Ponder has no such fallback: "False" with a capital and a missing value both end
// the engine.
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
        // replies() would hide a final "readyok", so the whole output is searched for it as well.
        for (const std::string& line : result.out) EXPECT_NE(line, "readyok") << c.line;
    }
}

// A one-thread search repeats itself exactly in a fresh engine. The
// transposition table carries results from one search to the next and so do
// the per-thread tables, so a second search shows whether the commands sent
// before it cleared, rebuilt or resized the tables it uses.
constexpr const char* HANDLER_POSITION =
    "position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";
// A depth limit ends the search at the same point in each run; a time limit would make the output
// depend on the speed of the machine.
constexpr const char* HANDLER_SEARCH = "go depth 6";

// Sends the position anew for each search and masks the clock readings, so two runs can be
// compared line by line. Callers take an empty result as a failed search.
std::vector<std::string> masked_search(search_test::Engine& engine) {
    engine.send(HANDLER_POSITION);
    engine.send(HANDLER_SEARCH);
    std::vector<std::string> lines;
    for (const std::string& line : engine.until_bestmove()) lines.push_back(search_test::mask_clock(line));
    return lines;
}

struct HandlerCase {
    std::vector<std::string> fresh;    // options of the fresh engine whose search is the reference
    std::vector<std::string> between;  // sent between two searches of a second engine
    bool repeats;                      // its second search repeats the reference
};

// The first five rows set values already in force, so a repeat there shows that setting an option
// acts even when its value stays the same. The rows with false show that the search does notice
// leftover tables and other sizes; without them, the rows with true would prove little.
const HandlerCase handler_cases[] = {
    {{}, {"ucinewgame", "setoption name Threads value 1"}, true},
    {{}, {"ucinewgame", "setoption name Pawn hash value 1"}, true},
    {{}, {"ucinewgame", "setoption name Material hash value 1"}, true},
    {{}, {"ucinewgame", "setoption name Quiescence hash value 1"}, true},
    {{}, {"setoption name Hash value 128", "setoption name Pawn hash value 1"}, true},
    // Either alone leaves tables of the first search in place.
    {{}, {"ucinewgame"}, false},
    {{}, {"setoption name Threads value 1"}, false},
    // New sizes: the search differs from the default one, and repeats that
    // of an engine set to the size from the start.
    {{}, {"setoption name Hash value 1", "setoption name Threads value 1"}, false},
    {{"setoption name Hash value 1"}, {"setoption name Hash value 1", "setoption name Threads value 1"}, true},
    {{}, {"ucinewgame", "setoption name Quiescence hash value 4"}, false},
    {{"setoption name Quiescence hash value 4"}, {"ucinewgame", "setoption name Quiescence hash value 4"}, true},
};

// The search of a fresh engine given these options.
std::vector<std::string> fresh_search(const std::vector<std::string>& options) {
    search_test::Engine engine(1);
    for (const std::string& line : options) engine.send(line);
    // Keeps the replies to the options out of the search output. They differ between the two
    // engines and would spoil the comparison.
    engine.sync();
    std::vector<std::string> lines = masked_search(engine);
    // The ASSERT macros need a function that returns void, so this only records the failure; the
    // caller stops on an empty reference.
    EXPECT_FALSE(lines.empty()) << engine.process.error_text();
    EXPECT_EQ(engine.quit(), 0);
    return lines;
}

TEST(SetoptionCommand, HandlersClearRebuildAndResizeTables) {
    // References are kept by option list: the eleven rows need only three fresh searches, and nine
    // of them share the one without options.
    std::map<std::vector<std::string>, std::vector<std::string>> references;
    for (const HandlerCase& c : handler_cases) {
        std::string trace = "between:";
        for (const std::string& line : c.between) trace += " [" + line + "]";
        SCOPED_TRACE(trace);

        if (!references.count(c.fresh)) references[c.fresh] = fresh_search(c.fresh);
        const std::vector<std::string>& expected = references[c.fresh];
        ASSERT_FALSE(expected.empty());

        search_test::Engine engine(1);
        // This first search is there to fill the tables; its lines are only checked to exist.
        ASSERT_FALSE(masked_search(engine).empty()) << engine.process.error_text();
        for (const std::string& line : c.between) engine.send(line);
        engine.sync();
        const std::vector<std::string> second = masked_search(engine);
        ASSERT_FALSE(second.empty()) << engine.process.error_text();
        // Compares for equality first and then with the expected outcome, so a row can also demand
        // that the searches differ. Both outputs are printed because a plain true or false would
        // not show where they part.
        EXPECT_EQ(second == expected, c.repeats) << "second search:\n"
                                                 << testing::PrintToString(second) << "\nreference:\n"
                                                 << testing::PrintToString(expected);
        EXPECT_EQ(engine.quit(), 0);
    }
}

// The threads of the engine process: the command thread, the search threads
// and whatever else the process keeps, which "Threads" does not change.
int process_threads(pid_t pid) {
    int count = 0;
    // Linux keeps one directory per thread under task, so the number of entries is the number of
    // threads.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        (void)entry;
        ++count;
    }
    return count;
}

TEST(SetoptionCommand, ThreadsSetsTheSizeOfThePool) {
    EngineProcess engine;
    std::vector<int> besides_search_threads;
    // The sizes go down as well as up, so a pool that only grows would be noticed.
    for (int threads : {3, 1, 6, 2}) {
        engine.send("setoption name Threads value " + std::to_string(threads));
        // The reply comes after the option has been handled; counting earlier could catch the pool
        // half changed.
        engine.send("isready");
        ASSERT_TRUE(engine.wait_for("readyok", 20000)) << threads;
        // What remains must not depend on the pool size: 4 threads with a pool of 3 leave 1, and
        // so must 2 with a pool of 1. Had the pool stayed at 3, the second count would leave 3.
        besides_search_threads.push_back(process_threads(engine.pid()) - threads);
    }
    // The command thread is always among the rest, so less than 1 means that search threads are
    // missing.
    EXPECT_GE(besides_search_threads[0], 1);
    EXPECT_EQ(besides_search_threads, std::vector<int>(4, besides_search_threads[0]));
    engine.send("quit");
    EXPECT_EQ(engine.wait_exit(20000), 0);
}

}  // namespace
