// The engine's moves are played back through "position ... moves", so an
// illegal best or ponder move ends the engine with its own "Wrong move:".
// Also: one thread searches deterministically, short self-play games run to
// their end, and the clock limits hold within generous bounds.
#include <gtest/gtest.h>

#include <chrono>
#include <regex>

#include "tests/uci/search_test_support.h"

using namespace search_test;

namespace {

const char* const LEGALITY_FENS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/P7/8/8/8/8/1k4p1/4K3 w - - 0 1",   // promotions on both sides
    "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 2",   // en passant available
    "k7/3Pp3/8/8/8/8/8/K7 w - e8 0 1",     // en-passant squares on the last rank
    "7K/8/8/8/8/8/3pP3/7k b - e1 0 1",
    "8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1",  // en passant blocks the check
};

bool plays_legally(Engine& engine, const std::string& position, const std::vector<std::string>& moves) {
    std::string line = position + " moves";
    for (const auto& move : moves) line += " " + move;
    engine.send(line);
    std::vector<std::string> lines = engine.sync(10000);
    return lines.empty() || lines.back() != "<no readyok>";
}

TEST(SearchPlay, BestAndPonderMovesAreLegal) {
    for (const char* fen : LEGALITY_FENS) {
        Engine engine;
        const std::string position = std::string("position fen ") + fen;
        engine.send(position);
        engine.send("go depth 7");
        std::vector<std::string> lines = engine.until_bestmove();
        ASSERT_FALSE(lines.empty()) << fen;
        auto [best, ponder] = best_and_ponder(lines.back());
        ASSERT_FALSE(best.empty()) << lines.back();
        ASSERT_NE(best, "0000") << fen;
        std::vector<std::string> moves = {best};
        if (!ponder.empty()) moves.push_back(ponder);
        EXPECT_TRUE(plays_legally(engine, position, moves)) << fen << " " << lines.back() << "\n"
                                                             << engine.process.error_text();
        EXPECT_EQ(engine.quit(), 0) << engine.process.error_text();
    }
}

TEST(SearchPlay, OneThreadIsDeterministic) {
    const std::vector<std::pair<std::string, std::string>> searches = {
        {"position startpos moves e2e4 c7c5 g1f3", "go depth 9"},
        {"position fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", "go depth 7"},
        {"position startpos moves d2d4", "go nodes 20000 depth 6"},
    };
    std::vector<std::string> runs[2];
    for (auto& run : runs) {
        Engine engine(1);
        for (const auto& [position, go] : searches) {
            engine.send(position);
            engine.send(go);
            std::vector<std::string> lines = engine.until_bestmove();
            ASSERT_FALSE(lines.empty()) << go;
            for (const auto& line : lines) run.push_back(mask_clock(line));
        }
        EXPECT_EQ(engine.quit(), 0);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(SearchPlay, SelfPlayGamesEndLegally) {
    const std::vector<std::vector<std::string>> openings = {{}, {"d2d4", "g8f6"}, {"e2e4", "c7c5", "g1f3"}};
    for (const auto& opening : openings) {
        Engine engine;
        std::vector<std::string> moves = opening;
        engine.send("ucinewgame");
        for (int ply = 0; ply < 60; ++ply) {
            std::string position = "position startpos";
            if (!moves.empty()) {
                position += " moves";
                for (const auto& move : moves) position += " " + move;
            }
            engine.send(position);
            engine.send("go wtime 4000 btime 4000 winc 50 binc 50");
            std::vector<std::string> lines = engine.until_bestmove(20000);
            ASSERT_FALSE(lines.empty()) << "no answer at ply " << ply << "\n" << engine.process.error_text();
            std::string best = best_and_ponder(lines.back()).first;
            ASSERT_FALSE(best.empty()) << lines.back();
            if (best == "0000") break;  // mate or stalemate on the board
            moves.push_back(best);
        }
        // The final position is set up once more, so the last move is checked too.
        EXPECT_TRUE(plays_legally(engine, "position startpos", moves)) << engine.process.error_text();
        EXPECT_EQ(engine.quit(), 0) << engine.process.error_text();
    }
}

long long elapsed_until_bestmove(Engine& engine, const std::string& go, std::string* bestmove) {
    auto start = std::chrono::steady_clock::now();
    engine.send(go);
    std::vector<std::string> lines = engine.until_bestmove(30000);
    auto end = std::chrono::steady_clock::now();
    if (lines.empty()) return -1;
    *bestmove = lines.back();
    return std::chrono::duration_cast<std::chrono::milliseconds>(end - start).count();
}

// Sanity bounds only: the lower ones are what the clock promises (less a few
// ms for its whole-millisecond readings), the upper ones are loose enough for
// a loaded machine.
TEST(SearchPlay, ClockLimitsHold) {
    struct TimeCase {
        const char* go;
        long long at_least_ms;
        long long at_most_ms;
    };
    const TimeCase cases[] = {
        {"go movetime 300", 295, 2300},
        {"go wtime 10000 btime 10000", 152, 2200},  // the time manager's budget is 157 ms
    };
    for (const TimeCase& c : cases) {
        Engine engine;
        engine.send("position startpos moves e2e4 e7e5");
        engine.sync();
        std::string bestmove;
        long long elapsed = elapsed_until_bestmove(engine, c.go, &bestmove);
        ASSERT_GE(elapsed, 0) << c.go;
        EXPECT_GE(elapsed, c.at_least_ms) << c.go;
        EXPECT_LE(elapsed, c.at_most_ms) << c.go;
        EXPECT_TRUE(std::regex_match(bestmove, BESTMOVE_LINE)) << bestmove;
        EXPECT_EQ(engine.quit(), 0);
    }
}

}  // namespace
