// Parallel search through the real engine: with 1, 2, 4 and 8 threads the
// engine must solve the same table of mates and tactics at a fixed depth, so a
// split that loses a move, records a stale score or leaves a helper running
// shows up as a wrong move, a wrong mate distance or a hang. The pool is also
// rebuilt while a search runs, which must stop that search first.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/uci/search_test_support.h"

using namespace search_test;

namespace {

struct Tactic {
    const char* fen;
    std::set<std::string> best;  // every move that solves the position
    int mate;                    // mate in this many moves, 0 for a material win
};

// Mates of 2 to 4 moves and simple tactics with one winning move.
const std::vector<Tactic> TACTICS = {
    {"rn1qkbnr/ppp2p1p/3p2p1/4N3/2B1P3/2N5/PPPP1PPP/R1BbK2R w KQkq - 0 6", {"c4f7"}, 2},
    {"1k6/8/2K5/8/8/8/8/7R w - - 0 1", {"h1a1"}, 2},
    {"7k/8/5K2/8/8/8/8/6R1 w - - 0 1", {"f6f7"}, 2},
    {"r1b1kb1r/pppp1ppp/5q2/4n3/3KP3/2N3PN/PPP4P/R1BQ1B1R b kq - 0 1", {"f8c5"}, 3},
    {"3k4/8/8/8/8/8/R7/1R4K1 w - - 0 1", {"b1b7", "a2a7"}, 3},
    {"6k1/6p1/6Kp/8/8/8/8/5R2 w - - 0 1", {"f1f5"}, 4},
    {"1k1r4/pp3ppp/8/8/8/8/PPP2PPP/1K1R3R w - - 0 1", {"d1d8"}, 0},     // rook trade, back rank
    {"q3k3/8/8/8/8/8/8/4K2B w - - 0 1", {"h1a8"}, 0},                  // the queen hangs on the long diagonal
    {"r3k2r/8/8/8/8/8/8/B3K3 w - - 0 1", {"a1h8"}, 0},                 // the corner rook hangs
    {"6k1/pp3ppp/8/8/8/8/1q3PPP/1R1R2K1 b - - 0 1", {"b2f6"}, 0},      // the only square that saves the queen
    {"4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1", {"d2d5"}, 0},                // take the queen
};

constexpr int TACTIC_DEPTH = 10;
// How long a search runs before it is interrupted; only varies the moment.
constexpr int SEARCH_MS = 40;

// The score of the last "info multipv 1" line, e.g. "mate 3" or "cp 120".
std::string last_score(const std::vector<std::string>& lines) {
    std::string score;
    for (const auto& line : lines) {
        if (!starts_with(line, "info multipv 1 score ")) continue;
        std::istringstream words(line.substr(21));
        std::string kind, value;
        words >> kind >> value;
        score = kind + " " + value;
    }
    return score;
}

class SplitSolves : public ::testing::TestWithParam<int> {};

TEST_P(SplitSolves, TacticsAtFixedDepth) {
    Engine engine(GetParam());
    for (const Tactic& tactic : TACTICS) {
        engine.send("ucinewgame");
        engine.send(std::string("position fen ") + tactic.fen);
        engine.send("go depth " + std::to_string(TACTIC_DEPTH));
        std::vector<std::string> lines = engine.until_bestmove();
        ASSERT_FALSE(lines.empty()) << tactic.fen << "\n" << engine.process.error_text();
        auto [best, ponder] = best_and_ponder(lines.back());
        EXPECT_TRUE(tactic.best.count(best)) << tactic.fen << ": " << lines.back();
        if (tactic.mate) {
            EXPECT_EQ(last_score(lines), "mate " + std::to_string(tactic.mate)) << tactic.fen;
        } else {
            EXPECT_NE(last_score(lines).rfind("cp ", 0), std::string::npos) << tactic.fen;
        }
    }
    EXPECT_EQ(engine.quit(), 0) << engine.process.error_text();
}

INSTANTIATE_TEST_SUITE_P(Threads, SplitSolves, ::testing::Values(1, 2, 4, 8));

// Rebuilding the pool ("Threads" or a per-thread table size) under a running
// search stops that search first: one "bestmove" for it, and the new pool
// searches normally afterwards.
TEST(SplitRebuild, OptionChangeStopsTheRunningSearch) {
    const std::vector<std::string> rebuilds = {
        "setoption name Threads value 3",
        "setoption name Pawn hash value 2",
        "setoption name Material hash value 2",
        "setoption name Quiescence hash value 2",
        "setoption name Threads value 8",
    };
    Engine engine(8);
    engine.send("position startpos moves e2e4 e7e5 g1f3 b8c6");
    for (const auto& rebuild : rebuilds) {
        engine.send("go infinite");
        std::this_thread::sleep_for(std::chrono::milliseconds(SEARCH_MS));  // helpers at work
        engine.send(rebuild);
        std::vector<std::string> lines = engine.sync();
        ASSERT_TRUE(lines.empty() || lines.back() != "<no readyok>") << rebuild;
        EXPECT_EQ(count_prefix(lines, "bestmove"), 1) << rebuild;
    }
    engine.send("go depth 8");
    std::vector<std::string> lines = engine.until_bestmove();
    ASSERT_FALSE(lines.empty()) << engine.process.error_text();
    EXPECT_TRUE(std::regex_match(lines.back(), BESTMOVE_LINE)) << lines.back();
    EXPECT_EQ(engine.quit(), 0) << engine.process.error_text();
}

// Stops land at any moment, also while helpers are busy at the split point;
// every search still ends with exactly one "bestmove".
TEST(SplitStress, StopsDuringSplitsWithEightThreads) {
    constexpr int ROUNDS = 60;
    Engine engine(8);
    int bestmoves = 0;
    auto sync_and_count = [&](int round) {
        std::vector<std::string> lines = engine.sync();
        ASSERT_TRUE(lines.empty() || lines.back() != "<no readyok>") << "round " << round;
        bestmoves += count_prefix(lines, "bestmove");
    };
    for (int round = 0; round < ROUNDS; ++round) {
        engine.send(round % 2 ? "position startpos moves d2d4 d7d5 c2c4"
                              : "position fen r1bq1rk1/pp2nppb/2n1p2p/2ppP3/3P4/2PB1N2/PP1N1PPP/R2QR1K1 w - - 0 11");
        engine.send("go infinite");
        // Stops at varied moments: before the master wakes, early, deep in splits.
        if (round % 3 == 0) sync_and_count(round);
        std::this_thread::sleep_for(std::chrono::milliseconds(round % 4 * SEARCH_MS / 4));
        engine.send("stop");
        if (round % 5 == 0) sync_and_count(round);
    }
    sync_and_count(ROUNDS);
    EXPECT_EQ(bestmoves, ROUNDS);
    EXPECT_EQ(engine.quit(), 0) << engine.process.error_text();
}

}  // namespace
