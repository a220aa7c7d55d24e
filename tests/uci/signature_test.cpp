// The one-thread search's signature: a few positions, each searched to a
// fixed depth by a fresh engine after "ucinewgame", with the exact node count
// and "bestmove" line of each. One thread searches deterministically, so a
// change to any pruning rule or margin, extension, reduction, table rule or
// aspiration window changes some count, while a change that only makes the
// engine faster (or its threads cheaper) leaves every row as it is.
//
// After a change that is meant to alter the search, refresh the table: run
//     ctest --test-dir build -R Signature --output-on-failure
// and replace each failing row by the row its failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>
#include <string>

#include "tests/uci/search_test_support.h"

using namespace search_test;

namespace {

struct SignatureCase {
    const char* position;  // the words after "position"
    int depth;
    uint64_t nodes;        // of the status line before "bestmove"
    const char* bestmove;  // the whole "bestmove" line
};

const SignatureCase SIGNATURE[] = {
    // Middlegames: tactics, castling on both sides, an opening line.
    {"fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 8, 234971,
     "bestmove e2a6 ponder b4c3"},
    {"startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6", 10, 86408, "bestmove b5c6 ponder d7c6"},
    {"fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 9, 71987,
     "bestmove c3d5 ponder e7d8"},
    {"fen 3r1rk1/p4ppp/2p1b3/8/2P1nP2/1P2B3/P3N1PP/R4RK1 w - - 0 19", 10, 135627, "bestmove f4f5 ponder e6c8"},
    // Endgames: rooks, pawns only.
    {"fen 2r3k1/5pp1/p3p2p/1p1rP3/3R4/1P3P2/P4KPP/2R5 w - - 0 28", 9, 287112, "bestmove c1c8 ponder g8h7"},
    {"fen 8/8/1p1k4/p2p4/P2P1K2/1P6/8/8 w - - 0 40", 14, 95667, "bestmove f4f5 ponder d6d7"},
    // Five men, one capture away from a known four-man ending.
    {"fen 8/8/8/3k4/8/1R6/4r3/2R1K3 w - - 0 1", 10, 145724, "bestmove e1e2 ponder d5e5"},
    {"fen 8/8/8/3k4/3P4/2B5/4N3/4K3 b - - 0 1", 10, 63796, "bestmove d5c6 ponder e1d2"},
};

TEST(Signature, OneThreadAtFixedDepths) {
    static const std::regex nodes_word(" nodes ([0-9]+) ");
    for (const SignatureCase& c : SIGNATURE) {
        Engine engine(1);
        engine.send("ucinewgame");
        engine.send(std::string("position ") + c.position);
        engine.send("go depth " + std::to_string(c.depth));
        std::vector<std::string> lines = engine.until_bestmove();
        ASSERT_GE(lines.size(), 2u) << c.position;
        std::smatch match;
        const std::string& status = lines[lines.size() - 2];
        ASSERT_TRUE(std::regex_search(status, match, nodes_word)) << status;
        const uint64_t nodes = std::stoull(match[1].str());
        EXPECT_TRUE(nodes == c.nodes && lines.back() == c.bestmove)
            << "now:   {\"" << c.position << "\", " << c.depth << ", " << nodes << ", \"" << lines.back() << "\"},\n"
            << "table: {\"" << c.position << "\", " << c.depth << ", " << c.nodes << ", \"" << c.bestmove << "\"},";
        EXPECT_EQ(engine.quit(), 0);
    }
}

}  // namespace
