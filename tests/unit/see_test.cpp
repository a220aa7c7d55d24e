// Static exchange, immediate move values and the moves exempt from delta
// pruning.
#include <gtest/gtest.h>

#include "tests/unit/move_test_helpers.h"

namespace {

using namespace move_test;

struct ValueCase {
    const char* fen;
    const char* move;
    int value;
};

class SeeCase : public ::testing::TestWithParam<ValueCase> {};

TEST_P(SeeCase, ExchangeBalance) {
    auto pos = from_fen(GetParam().fen);
    const Move m = find_move(*pos, GetParam().move);
    ASSERT_NE(m, 0) << "not generated";
    EXPECT_EQ(pos->move_see(m), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Exchanges, SeeCase,
    ::testing::Values(
        ValueCase{"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},          // undefended
        ValueCase{"4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", -905},        // pawn-defended pawn
        ValueCase{"r3k3/p7/8/8/8/8/R7/R3K3 w - - 0 1", "a2a7", 70},           // rook behind the mover
        ValueCase{"4k3/5p2/8/8/8/8/8/4KQ2 w - - 0 1", "f1f7", -905},          // only the king defends
        ValueCase{"4k3/5p2/8/8/2B5/8/8/4KQ2 w - - 0 1", "f1f7", 70},          // the king may not retake
        ValueCase{"4k3/8/8/2p5/8/5N2/8/4K3 w - - 0 1", "f3d4", -324},         // quiet move into a pawn
        ValueCase{"4k3/8/8/2p5/8/5N2/8/4K3 w - - 0 1", "f3h4", 0},
        ValueCase{"3rk3/8/8/3pP3/8/8/8/3RK3 w - d6 0 1", "e5d6", 70},         // rook behind the taken pawn
        ValueCase{"3rk3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},
        ValueCase{"3rk3/8/8/8/3Pp3/8/8/3RK3 b - d3 0 1", "e4d3", 70},         // the same for black
        ValueCase{"4k3/8/8/8/3Pp3/8/8/3RK3 b - d3 0 1", "e4d3", 0},
        ValueCase{"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", 0},              // the gain is not counted
        ValueCase{"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8q", -975},
        // Pawn attackers on the edge files and ranks come from the tables.
        ValueCase{"4k3/8/8/8/8/8/1pN5/R3K3 b - - 0 1", "b2a1q", -475},  // the knight retakes the queen
        ValueCase{"7k/8/8/8/8/8/6p1/4K2R b - - 0 1", "g2h1n", 500},
        ValueCase{"r3k3/1P6/8/8/8/8/8/4K3 w - - 0 1", "b7a8q", 500}));

TEST(MoveValue, ImmediateGain) {
    struct Case {
        const char* fen;
        const char* move;
        int value;
    };
    const Case cases[] = {
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8q", 905},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8n", 254},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7a8b", 256},
        {"1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1", "a7b8r", 430},
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 70},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", 0},
        {"4k3/8/8/8/8/8/8/4K2R w K - 0 1", "h1h5", 0},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        const Move m = find_move(*pos, c.move);
        ASSERT_NE(m, 0) << c.move;
        EXPECT_EQ(pos->move_value(m), c.value) << c.move;
    }
}

TEST(MoveValueDeathTest, NullMoveIsFatal) {
    auto pos = start_position();
    EXPECT_EXIT(pos->move_value(0), ::testing::ExitedWithCode(1), "Wrong move type \\(move_value\\)");
}

TEST(MoveIsDangerous, Rules) {
    struct Case {
        const char* fen;
        const char* move;
        bool dangerous;
    };
    const Case cases[] = {
        {"4k3/7p/8/8/8/8/8/4K2R w - - 0 1", "h1h7", true},   // pawn on its own seventh
        {"4k3/8/8/8/8/8/7p/4K2R w - - 0 1", "h1h2", false},
        {"4k3/8/8/8/8/8/7n/4K2R w - - 0 1", "h1h2", false},
        {"4k3/8/8/8/8/7q/8/4K2R w - - 0 1", "h1h3", true},
        {"4k3/8/8/8/8/8/8/4K2R w - - 0 1", "h1h4", true},    // every non-capture
        {"4k3/8/8/8/8/1p6/8/4K3 b - - 0 1", "b3b2", true},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", true},
        {"4k3/8/8/8/8/8/1rP5/4K3 b - - 0 1", "b2c2", true},  // white pawn on its second rank
        {"4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4d5", false},
        // The ranks at which each rule starts.
        {"4k3/6n1/5P2/8/8/8/8/4K3 w - - 0 1", "f6g7", true},
        {"4k3/8/6n1/5P2/8/8/8/4K3 w - - 0 1", "f5g6", false},
        {"4k3/8/8/8/8/2p5/1N6/4K3 b - - 0 1", "c3b2", true},
        {"4k3/8/8/8/2p5/1N6/8/4K3 b - - 0 1", "c4b3", false},
        {"4k3/8/8/8/8/1rP5/8/4K3 b - - 0 1", "b3c3", false},
        {"4k3/8/7p/8/8/8/8/4K2R w - - 0 1", "h1h6", false},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        const Move m = find_move(*pos, c.move);
        ASSERT_NE(m, 0) << c.move;
        EXPECT_EQ(pos->move_is_dangerous(m), c.dangerous) << c.fen << " " << c.move;
    }
}

}  // namespace
