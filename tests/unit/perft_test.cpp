// Published perft counts: generators, legality and make/unmake together.
#include <gtest/gtest.h>

#include "tests/perft/perft_count.h"
#include "tests/unit/move_test_helpers.h"

namespace {

// Each row carries two depth and leaf-count pairs, and the build uses just one of them. A changed
// depth needs its own count changed with it, in both pairs.
struct PerftCase {
    // Becomes the suffix of the generated test's name, so it must be unique and made of letters,
    // digits and underscores.
    const char* name;
    const char* fen;
    int depth;
    uint64_t leaves;
    int sanitized_depth;  // a cheaper depth for the sanitizer build
    uint64_t sanitized_leaves;
};

// The two promotions rows are one position with colours swapped, so both expect 422333 leaves at
// depth 4; a mismatch in just one points to code that treats the colours differently.
const PerftCase PERFT_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 5, 4865609, 4, 197281},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 4, 4085603, 3, 97862},
    {"rank_pinned_en_passant", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 5, 674624, 4, 43238},
    {"promotions", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 4, 422333, 3, 9467},
    {"promotions_mirrored", "r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 4, 422333, 3, 9467},
    {"position5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 4, 2103487, 3, 62379},
    // Set-up only: the en-passant capture is the one pawn move that blocks the check.
    {"en_passant_blocks_check", "8/8/8/1k6/3Pp3/8/8/4KQ2 b - d3 0 1", 4, 16325, 3, 711},
    {"position6", "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 4, 3894594, 3, 89890},
};

class PublishedPerft : public ::testing::TestWithParam<PerftCase> {};

TEST_P(PublishedPerft, CountsLeaves) {
    const PerftCase& c = GetParam();
    auto pos = move_test::from_fen(c.fen);
#ifdef TORVANE_SANITIZED
    EXPECT_EQ(perft(*pos, c.sanitized_depth), c.sanitized_leaves);
#else
    EXPECT_EQ(perft(*pos, c.depth), c.leaves);
#endif
    // The count walks the tree on this one position, so a ply other than 0 means a make was left
    // without its unmake.
    EXPECT_EQ(pos->ply, 0);
}

INSTANTIATE_TEST_SUITE_P(Positions, PublishedPerft, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
