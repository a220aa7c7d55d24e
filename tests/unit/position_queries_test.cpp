// Draws, check sequences, passed pawns, few pieces, the compaction of the
// state stack, and a long reversible game followed by a full-depth line.
#include <gtest/gtest.h>

#include <cstring>

#include "search/search_control.h"
#include "search/search_thread.h"
#include "tests/unit/move_test_helpers.h"

namespace {

using namespace move_test;

// Knights to and fro: a reversible move for whichever side is to move.
void shuffle_knight(Position& pos) {
    const bool white = pos.side == WHITE;
    const Square home = white ? G1 : G8, away = white ? F3 : F6;
    const Square from = pos.board[home] != PIECE_NONE ? home : away;
    const Square to = from == home ? away : home;
    pos.move_do(make_move(MOVE_QUIET, from, to));
}

// What the "position" command does after each move it plays.
void compact_like_the_game(Position& pos) {
    if (pos.ply > 49) pos.compact_states();
}

TEST(IsDraw, RepetitionNeedsFourPlies) {
    auto pos = start_position();
    ASSERT_TRUE(play(*pos, {"g1f3", "g8f6", "f3g1"}));
    EXPECT_FALSE(pos->is_draw());
    ASSERT_TRUE(play(*pos, {"f6g8"}));
    EXPECT_TRUE(pos->is_draw());
}

TEST(IsDraw, FiftyMovesExactlyAtOneHundred) {
    for (const auto& [rule50, draw] : {std::pair{99, false}, {100, true}, {101, false}}) {
        auto pos = start_position();
        pos->state->rule50 = rule50;  // a counter reached without repetition
        EXPECT_EQ(pos->is_draw(), draw) << rule50;
    }
}

class CheckSequence : public ::testing::Test {
protected:
    void TearDown() override { iteration_depth.store(0); }

    // A position with `plies` records whose checkers are set as given by the
    // distance from the current one.
    static std::unique_ptr<Position> with_history(int plies, bool all_checked, int unchecked_distance = -1) {
        auto pos = start_position();
        for (int i = 0; i < plies; ++i) pos->move_do(0);
        for (int d = 2; d <= pos->ply; d += 2)
            pos->states[pos->ply - d].checkers = all_checked && d != unchecked_distance ? square_bit(E1) : 0;
        return pos;
    }
};

TEST_F(CheckSequence, NeedsPlyAndIterationAboveNine) {
    auto pos = with_history(40, true);
    iteration_depth.store(12);
    EXPECT_TRUE(pos->is_check_sequence(10));
    EXPECT_FALSE(pos->is_check_sequence(9));
    iteration_depth.store(9);
    EXPECT_FALSE(pos->is_check_sequence(20));
}

TEST_F(CheckSequence, OneTurnWithoutCheckBreaksIt) {
    iteration_depth.store(12);
    EXPECT_FALSE(with_history(40, true, 10)->is_check_sequence(12));
    EXPECT_TRUE(with_history(40, true, 12)->is_check_sequence(12));  // distance 12 is not below 12
}

TEST_F(CheckSequence, NeverLooksBelowTheFirstRecord) {
    iteration_depth.store(30);
    EXPECT_FALSE(with_history(12, true)->is_check_sequence(12));
    EXPECT_TRUE(with_history(28, true)->is_check_sequence(12));
}

TEST(PawnIsPassed, FilesAndRanksLookedAt) {
    struct Case {
        const char* fen;
        Square square;
        bool passed;
    };
    const Case cases[] = {
        {"4k3/7p/8/8/8/8/8/4K3 w - - 0 1", A4, true},   // file h is not beside file a
        {"4k3/8/1p6/8/8/8/8/4K3 w - - 0 1", A4, false},
        {"4k3/8/8/8/8/p7/8/4K3 w - - 0 1", A4, true},   // behind the square
        {"4k3/P7/8/8/8/8/8/4K3 w - - 0 1", A4, false},  // any pawn ahead on the file
        {"4k3/8/1P6/8/8/8/8/4K3 w - - 0 1", A4, true},  // own pawns beside do not count
        {"4k3/8/8/8/4P3/8/8/4K3 b - - 0 1", D5, false}, // black looks down the board
        {"4k3/7P/8/8/8/8/8/4K3 b - - 0 1", G5, true},   // behind, for black
        {"4k3/8/8/8/8/8/7P/4K3 b - - 0 1", G5, false},
        {"4k3/8/8/8/8/8/7P/4K3 b - - 0 1", H5, false},
    };
    for (const Case& c : cases) EXPECT_EQ(from_fen(c.fen)->pawn_is_passed(c.square), c.passed) << c.fen;
}

TEST(MoveIsCheckOrPasser, ChecksAndPassedPawnMoves) {
    auto pos = from_fen("4k3/8/8/8/8/8/P7/1N2K3 w - - 0 1");
    EXPECT_FALSE(pos->move_is_check_or_passer(find_move(*pos, "b1c3")));
    EXPECT_TRUE(pos->move_is_check_or_passer(find_move(*pos, "a2a4")));
    auto check = from_fen("4k3/8/8/8/8/8/8/R3K3 w - - 0 1");
    EXPECT_TRUE(check->move_is_check_or_passer(find_move(*check, "a1a8")));
    EXPECT_FALSE(check->move_is_check_or_passer(find_move(*check, "a1a7")));
}

TEST(IsFewPieces, OnePieceOrTwoAgainstOne) {
    struct Case {
        const char* fen;
        bool few;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", true},
        {"4k3/8/8/8/8/8/PPP5/R3K3 w - - 0 1", true},  // pawns are not counted
        {"3bk3/8/8/8/8/8/8/RN2K3 w - - 0 1", true},
        {"3nk3/8/8/8/8/8/8/R3K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/RN2K3 w - - 0 1", false},
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", false},
    };
    for (const Case& c : cases) EXPECT_EQ(from_fen(c.fen)->is_few_pieces(), c.few) << c.fen;
}

TEST(CompactStates, KeepsTheRecordsSinceTheLastReset) {
    auto pos = start_position();
    for (int i = 0; i < 54; ++i) shuffle_knight(*pos);
    ASSERT_TRUE(play(*pos, {"e2e4"}));
    for (int i = 0; i < 5; ++i) shuffle_knight(*pos);
    ASSERT_EQ(pos->ply, 60);
    ASSERT_EQ(pos->state->rule50, 5);
    std::vector<uint64_t> keys;
    for (int i = 55; i <= 60; ++i) keys.push_back(pos->states[i].key);

    pos->compact_states();
    EXPECT_EQ(pos->ply, 5);
    EXPECT_EQ(pos->state, &pos->states[5]);
    EXPECT_EQ(pos->states[0].rule50, 0);
    for (int i = 0; i <= 5; ++i) EXPECT_EQ(pos->states[i].key, keys[i]);
    EXPECT_TRUE(pos->is_consistent());
}

// A game of 400 reversible plies leaves the root with a counter far above
// 100; a search line of the full depth on top of it still fits, and
// repetitions inside the kept window are found.
TEST(StateStack, LongReversibleGameAndFullDepthLine) {
    auto pos = start_position();
    for (int i = 0; i < 400; ++i) {
        shuffle_knight(*pos);
        compact_like_the_game(*pos);
        ASSERT_LE(pos->ply, 100);
    }
    EXPECT_EQ(pos->state->rule50, 400);
    EXPECT_TRUE(pos->is_draw());

    const int root = pos->ply;
    for (int i = 0; i < MAX_PLY - 1; ++i) {
        shuffle_knight(*pos);
        EXPECT_TRUE(pos->is_draw());
    }
    EXPECT_EQ(pos->ply, root + MAX_PLY - 1);
    EXPECT_LT(pos->ply, STATE_STACK_SIZE);
    for (int i = 0; i < MAX_PLY - 1; ++i) pos->move_undo();
    EXPECT_EQ(pos->ply, root);
    EXPECT_EQ(pos->state->rule50, 400);
}

// Compactions bring the record of the last reset to the bottom of the stack;
// repetitions after it are still found.
TEST(StateStack, RepetitionAfterCompaction) {
    auto pos = start_position();
    ASSERT_TRUE(play(*pos, {"e2e4", "e7e5"}));
    for (int i = 0; i < 60; ++i) {
        shuffle_knight(*pos);
        compact_like_the_game(*pos);
    }
    EXPECT_EQ(pos->state->rule50, 60);
    EXPECT_EQ(pos->ply, 60);
    EXPECT_EQ(pos->states[0].rule50, 0);
    EXPECT_TRUE(pos->is_draw());
}

}  // namespace

// A split hands each helper only the records from oldest_state_read on. Over a
// perpetual check whose checking queen takes a pawn on the way (so the
// half-move counter restarts inside the check sequence), a copy made at any
// ply of the game, on top of a stack of garbage, must answer every later
// repetition and check-sequence question exactly as the full position does.
TEST(PartialCopy, AnswersLikeTheFullPositionAtEveryLaterPly) {
    const char* const fen = "6k1/p7/8/7p/8/8/2Q5/6K1 w - - 0 1";
    const std::vector<std::string> game = {
        "c2c8", "g8h7", "c8f5", "h7g8", "f5c8", "g8h7", "c8f5", "h7g8", "f5d5", "g8h7", "d5h5",
        "h7g8", "h5d5", "g8h7", "d5f5", "h7g8", "f5c8", "g8h7", "c8f5", "h7g8", "f5c8", "g8h7",
        "c8f5", "h7g8", "f5c8", "g8h7", "c8f5", "h7g8", "f5d5", "g8h7", "d5f5", "h7g8",
    };
    constexpr int ITERATION = 14;
    constexpr int SEARCH_PLY = 12;
    iteration_depth.store(ITERATION);
    int draws = 0, sequences = 0;
    for (unsigned char garbage : {0x00, 0xff}) {
        for (size_t split = 0; split < game.size(); ++split) {
            auto full = from_fen(fen);
            ASSERT_TRUE(play(*full, std::vector<std::string>(game.begin(), game.begin() + split)));
            Position copy;
            std::memset(static_cast<void*>(copy.states), garbage, sizeof copy.states);
            copy.copy_from(*full, full->oldest_state_read(ITERATION));
            for (size_t i = split; i < game.size(); ++i) {
                ASSERT_TRUE(play(*full, {game[i]}));
                ASSERT_TRUE(play(copy, {game[i]}));
                ASSERT_EQ(copy.is_draw(), full->is_draw()) << "split " << split << " ply " << i;
                ASSERT_EQ(copy.is_check_sequence(SEARCH_PLY), full->is_check_sequence(SEARCH_PLY))
                    << "split " << split << " ply " << i;
                draws += full->is_draw();
                sequences += full->is_check_sequence(SEARCH_PLY);
            }
        }
    }
    iteration_depth.store(0);
    EXPECT_GT(draws, 0) << "the game repeats";
    EXPECT_GT(sequences, 0) << "the game is a check sequence";
}
