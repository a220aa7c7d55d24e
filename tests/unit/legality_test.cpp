// Pseudo-legality of stale killer moves, legality of pinned men, king steps
// and en passant, and gives-check for direct, discovered, en-passant,
// promotion and castling checks.
#include <gtest/gtest.h>

#include "tests/unit/move_test_helpers.h"

namespace {

using namespace move_test;

// A position, a move in UCI text and the expected answer. What the answer means depends on the
// suite: whether the move is legal, or whether it gives check.
struct MoveCase {
    const char* fen;
    const char* move;
    bool expected;
};

// Two empty classes over the same parameter type, so that each suite can be given its own list of
// positions.
class LegalityCase : public ::testing::TestWithParam<MoveCase> {};
class GivesCheckCase : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LegalityCase, MoveIsLegal) {
    auto pos = from_fen(GetParam().fen);
    const Move m = find_move(*pos, GetParam().move);
    // Has to stop the test, since move_is_legal ends the process when it is given 0.
    ASSERT_NE(m, 0) << "not generated";
    // Expected in the illegal rows as well: whatever the generator produces must pass the
    // pseudo-legality test, and only move_is_legal may turn it down.
    EXPECT_TRUE(pos->move_is_pseudo_legal(m));
    EXPECT_EQ(pos->move_is_legal(m), GetParam().expected);
}

// The king steps need care with the square being left. In e2e1 the king itself stands between the
// rook and e1, so the attack on e1 appears only once e2 counts as empty.
INSTANTIATE_TEST_SUITE_P(
    Moves, LegalityCase,
    ::testing::Values(
        MoveCase{"4r2k/8/8/8/4N3/8/8/4K3 w - - 0 1", "e4c5", false},  // pinned knight
        MoveCase{"4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", "e4e6", true},   // pinned rook along the pin
        MoveCase{"4r2k/8/8/8/4R3/8/8/4K3 w - - 0 1", "e4d4", false},
        MoveCase{"7k/8/8/r2pP2K/8/8/8/8 w - d6 0 1", "e5d6", false},  // both pawns leave the rank
        MoveCase{"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", "e2e1", false},    // still on the rook's file
        MoveCase{"4r2k/8/8/8/8/8/4K3/8 w - - 0 1", "e2d1", true},
        MoveCase{"7k/8/8/8/8/3p4/4q3/4K3 w - - 0 1", "e1e2", false},  // defended queen
        MoveCase{"7k/8/8/8/8/8/4q3/4K3 w - - 0 1", "e1e2", true},
        MoveCase{"3k4/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        MoveCase{"3k4/8/8/8/8/8/8/4K2R w K - 0 1", "e1f1", true},
        MoveCase{"3k4/8/8/8/8/4b3/8/4K2R w K - 0 1", "e1g1", false}));  // destination attacked

TEST(Legality, PseudoLegalityOfStaleMoves) {
    // White has lost the right to castle short although king and rook are still at home, so the
    // castling tests below depend on the stored rights and not on the men's places.
    auto pos = from_fen("r3k2r/8/8/8/8/4p3/4P3/R3K2R w Qkq - 0 1");
    EXPECT_FALSE(pos->move_is_pseudo_legal(make_move(MOVE_QUIET, E2, E4)));     // e3 occupied
    EXPECT_FALSE(pos->move_is_pseudo_legal(make_move(MOVE_CAPTURE, A1, A5)));   // nothing on a5
    EXPECT_FALSE(pos->move_is_pseudo_legal(make_move(MOVE_QUIET, A8, A5)));     // the opponent's rook
    EXPECT_FALSE(pos->move_is_pseudo_legal(make_move(MOVE_CASTLE, E1, G1)));    // right gone
    EXPECT_TRUE(pos->move_is_pseudo_legal(make_move(MOVE_CASTLE, E1, C1)));
    EXPECT_FALSE(pos->move_is_pseudo_legal(0));
    EXPECT_FALSE(pos->move_is_pseudo_legal(make_move(MOVE_EN_PASSANT, E2, D3)));

    // A bishop on f1's diagonal forbids the castling; one on g1's only makes it illegal.
    auto f1 = from_fen("4k3/8/8/8/8/8/6b1/4K2R w K - 0 1");
    EXPECT_FALSE(f1->move_is_pseudo_legal(make_move(MOVE_CASTLE, E1, G1)));
    auto g1 = from_fen("4k3/8/8/8/8/8/7b/4K2R w K - 0 1");
    const Move castle = make_move(MOVE_CASTLE, E1, G1);
    EXPECT_TRUE(g1->move_is_pseudo_legal(castle));
    EXPECT_FALSE(g1->move_is_legal(castle));
}

// EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
// program. The message is a regular expression, hence the escaped parentheses.
TEST(LegalityDeathTest, NullMoveIsNoMoveToTest) {
    auto pos = start_position();
    EXPECT_EXIT(pos->move_is_legal(0), ::testing::ExitedWithCode(1), "Wrong move type \\(legal\\)!");
}

// The king stays next to its own square with f1, which no castling reaches. The call must end the
// process with code 1 and not answer true or false.
TEST(LegalityDeathTest, CastlingCheckTestNeedsACastlingDestination) {
    auto pos = from_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    EXPECT_EXIT(pos->move_is_check(make_move(MOVE_CASTLE, E1, F1)), ::testing::ExitedWithCode(1),
                "Wrong square \\(move_is_check\\)");
}

// The move is not played: move_is_check has to answer from the position before it.
TEST_P(GivesCheckCase, MoveIsCheck) {
    auto pos = from_fen(GetParam().fen);
    const Move m = find_move(*pos, GetParam().move);
    ASSERT_NE(m, 0) << "not generated";
    EXPECT_EQ(pos->move_is_check(m), GetParam().expected);
}

// The rows beyond plain checks turn on squares that change with the move. After b7a8q the queen
// sees c6 only because b7 has been emptied, en passant empties two squares of a rank at once, and
// in castling it is the rook's new square that gives the check. A king or pawn that stays on the
// e-file keeps the rook behind it shut in.
INSTANTIATE_TEST_SUITE_P(
    Moves, GivesCheckCase,
    ::testing::Values(
        MoveCase{"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", "e4d6", true},
        MoveCase{"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", "e4f6", true},
        MoveCase{"4k3/8/8/8/4N3/8/8/4K3 w - - 0 1", "e4c5", false},
        MoveCase{"4k3/8/8/8/8/2N5/8/4K3 w - - 0 1", "c3d5", false},
        MoveCase{"4k3/8/8/8/4B3/8/8/K3R3 w - - 0 1", "e4d5", true},  // discovered by the bishop
        MoveCase{"4k3/8/8/3p1p2/4P3/8/8/K3R3 w - - 0 1", "e4e5", false},
        MoveCase{"4k3/8/8/3p1p2/4P3/8/8/K3R3 w - - 0 1", "e4d5", true},
        MoveCase{"4k3/8/8/3p1p2/4P3/8/8/K3R3 w - - 0 1", "e4f5", true},
        MoveCase{"r7/1P6/2k5/8/8/8/8/7K w - - 0 1", "b7a8q", true},  // through the square left
        MoveCase{"8/8/8/R2pP2k/8/8/8/K7 w - d6 0 1", "e5d6", true},  // the rank opens
        MoveCase{"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", true},
        MoveCase{"3k4/8/8/8/8/8/8/R3K3 w Q - 0 1", "e1c1", true},
        MoveCase{"4k2r/8/8/8/8/8/8/5K2 b k - 0 1", "e8g8", true},
        MoveCase{"r3k3/8/8/8/8/8/8/3K4 b q - 0 1", "e8c8", true},
        MoveCase{"r3k3/8/8/8/8/8/8/4K3 b q - 0 1", "e8c8", false},
        MoveCase{"8/8/8/8/r2Pp2K/8/8/k7 b - d3 0 1", "e4d3", true},  // the rank opens for black
        MoveCase{"4k3/8/8/8/8/8/4K3/4R3 w - - 0 1", "e2d3", true},
        MoveCase{"4k3/8/8/8/8/8/4K3/4R3 w - - 0 1", "e2e3", false}));

}  // namespace
