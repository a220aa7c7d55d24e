// What a make writes into the new state: en-passant square, castling rights,
// half-move counter, keys of captures and promotions, the null move; and the
// fatal paths of make and unmake.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "board/tables.h"
#include "tests/unit/move_test_helpers.h"

namespace {

using namespace move_test;

TEST(PosMove, EnPassantSquareOnlyWhenAnEnemyPawnCanTake) {
    auto none = start_position();
    const uint64_t key_before = none->state->key;
    ASSERT_TRUE(play(*none, {"e2e4"}));
    EXPECT_EQ(none->state->ep_square, SQUARE_NONE);
    // The pawn leaves e2, enters e4 and the side flips. No black pawn stands on d4 or f4, so no
    // en-passant term may appear in the key.
    EXPECT_EQ(none->state->key, key_before ^ zobrist_psq[WHITE_PAWN][E2] ^ zobrist_psq[WHITE_PAWN][E4] ^ zobrist_side);

    // The black pawn on d4 is pinned against its king; the square is kept all the same.
    auto pinned = from_fen("8/8/8/8/3p4/8/4P3/K2k4 w - - 0 1");
    // The same position without the d4 pawn. Both games play e2e4, so the white pawn and side
    // terms cancel when the keys are xored, leaving the d4 pawn and the en-passant square.
    auto plain = from_fen("8/8/8/8/8/8/4P3/K2k4 w - - 0 1");
    ASSERT_TRUE(play(*pinned, {"e2e4"}));
    ASSERT_TRUE(play(*plain, {"e2e4"}));
    EXPECT_EQ(pinned->state->ep_square, E3);
    EXPECT_EQ(pinned->state->key ^ plain->state->key,
              zobrist_ep[E3] ^ zobrist_psq[BLACK_PAWN][D4]);

    // Any next move, the null move included, drops the en-passant key.
    const uint64_t with_ep = pinned->state->key;
    // Move 0 is the null move: no man moves, so the key may change by the en-passant and side
    // terms alone.
    pinned->move_do(0);
    EXPECT_EQ(pinned->state->ep_square, SQUARE_NONE);
    EXPECT_EQ(pinned->state->key, with_ep ^ zobrist_ep[E3] ^ zobrist_side);
    EXPECT_EQ(pinned->state->rule50, 0);
    EXPECT_EQ(pinned->state->captured, PIECE_NONE);
    // The move is stored in the record it was made from, one below the new ply, and not in the new
    // state.
    EXPECT_EQ(pinned->states[pinned->ply - 1].move, 0);
    pinned->move_undo();
    EXPECT_EQ(pinned->state->key, with_ep);
}

TEST(PosMove, CastlingRightsLostBySquares) {
    struct Case {
        const char* fen;
        const char* move;
        // Bits as the cases show them: 1 white short, 2 white long, 4 black short, 8 black long.
        // The move h1h4 turns 15 into 14, and a king move such as e1e2 clears 1 and 2, giving 12.
        int castling_after;
    };
    // Rights go by the from square and the to square alike: a1a8 clears white's long right by
    // leaving a1 and black's by capturing on a8, so 15 becomes 5.
    const Case cases[] = {
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "h1h4", 14},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1e2", 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "a1a8", 1 | 4},  // both long rights go
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "a8a1", 1 | 4},
        {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", 12},
        {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", 3},
        {"4k2r/6P1/8/8/8/8/8/4K3 w k - 0 1", "g7h8q", 0},
        {"r3k2r/8/8/8/8/8/6N1/R3K2R w KQkq - 0 1", "g2h4", 15},  // not a rook square
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        ASSERT_TRUE(play(*pos, {c.move})) << c.move;
        EXPECT_EQ(pos->state->castling, c.castling_after) << c.fen << " " << c.move;
    }
}

// Only quiet moves of pieces other than pawns count up; everything else,
// castling and the null move included, resets the counter.
TEST(PosMove, HalfMoveCounter) {
    struct Case {
        const char* move;
        int rule50;
    };
    const Case cases[] = {{"h1h2", 5}, {"e1f1", 5}, {"a2a3", 0}, {"e1c1", 0}, {"h1h8", 0}, {"null", 0}};
    for (const Case& c : cases) {
        auto pos = from_fen("r3k1nr/8/8/8/8/8/P7/R3K1NR w KQkq - 0 1");
        // Four knight moves return to the same placement with the counter at 4, so a reset to 0
        // can be told from a counter never touched, and a quiet move must give 5.
        ASSERT_TRUE(play(*pos, {"g1f3", "g8f6", "f3g1", "f6g8"}));
        ASSERT_EQ(pos->state->rule50, 4);
        // The null move has no coordinate text to look up, so it is made directly.
        if (std::string(c.move) == "null")
            pos->move_do(0);
        else
            ASSERT_TRUE(play(*pos, {c.move}));
        EXPECT_EQ(pos->state->rule50, c.rule50) << c.move;
    }
}

TEST(PosMove, CapturingPromotionKeys) {
    auto pos = from_fen("1r2k3/P7/8/8/8/8/8/4K3 w - - 0 1");
    // Copied by value, because after the make pos->state refers to the new record.
    const PositionState before = *pos->state;
    ASSERT_TRUE(play(*pos, {"a7b8n"}));
    // The index is the man's number within its kind: the only pawn and the only rook go, and a
    // first knight appears, so each term uses 1.
    EXPECT_EQ(pos->state->material_key,
              before.material_key ^ zobrist_material[WHITE_PAWN][1] ^ zobrist_material[WHITE_KNIGHT][1] ^
                  zobrist_material[BLACK_ROOK][1]);
    // The pawn key loses a7 and gains nothing, since the promoted man is not a pawn.
    EXPECT_EQ(pos->state->pawn_key, before.pawn_key ^ zobrist_psq[WHITE_PAWN][A7]);
    EXPECT_EQ(pos->state->captured, BLACK_ROOK);
    EXPECT_EQ(pos->counts[WHITE_PIECES], 2);
    EXPECT_EQ(pos->counts[BLACK_PIECES], 1);
    pos->move_undo();
    EXPECT_EQ(pos->board[B8], BLACK_ROOK);
    EXPECT_EQ(pos->board[A7], WHITE_PAWN);
}

TEST(PosMoveDeathTest, WrongMoveTypeIsFatal) {
    auto pos = start_position();
    // Each exit check runs its statement in a child process, so the parent's position is still the
    // start position for the next one.
    EXPECT_EXIT(pos->move_do(make_move(5, E2, E4)), ::testing::ExitedWithCode(1), "Wrong move type \\(5\\)!");
    EXPECT_EXIT(pos->move_do(make_move(MOVE_CASTLE, E1, F1)), ::testing::ExitedWithCode(1),
                "Wrong castle destination!");
}

TEST(PosMoveDeathTest, UnmakeAtTheRootFailsTheAssertion) {
    auto pos = start_position();
    // The expected text is the asserted expression itself, so this needs a build that keeps
    // assertions.
    EXPECT_DEATH(pos->move_undo(), "ply > 0");
}

TEST(PosMoveDeathTest, IllegalMoveFailsTheConsistencyCheck) {
    auto pos = from_fen("4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1");
    const Move pinned_knight = find_move(*pos, "e2c3");
    // The lookup does list the pinned knight's move. A result of 0 would be made as a null move,
    // so the test stops here instead.
    ASSERT_NE(pinned_knight, 0);
    EXPECT_EXIT(pos->move_do(pinned_knight), ::testing::ExitedWithCode(1), "Wrong position \\(the king is attacked\\)");
}

// Fatal paths of make and unmake: which lines go to standard error and
// which to standard output. The child's standard output goes to a file that
// the test reads after the exit.
TEST(PosMoveDeathTest, FatalLinesAndTheirStreams) {
    struct Case {
        const char* name;
        const char* fen;
        std::function<void(Position&)> action;
        const char* stderr_text;  // the whole standard error, as a regex
        // A prefix of the standard output; an empty one demands that nothing at all was printed.
        const char* stdout_start;
    };
    const Case cases[] = {
        {"make leaves the king attacked", "4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1",
         [](Position& p) { p.move_do(find_move(p, "e2c3")); },
         "^Wrong position \\(the king is attacked\\)\n$", "DO\n# # k # \n"},
        {"make castles to a square with no rook", "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
         [](Position& p) { p.move_do(make_move(MOVE_CASTLE, E1, F1)); },
         "^Wrong castle destination!\nMove:e1f1\n$", "# # k # \n"},
        {"unmake of a record with a bad type", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) {
             p.move_do(make_move(MOVE_QUIET, E1, E2));
             // A valid move is made first, then its stored record is altered, because the unmake
             // takes the move to reverse from there.
             p.states[p.ply - 1].move = make_move(7, E1, E2);
             p.move_undo();
         },
         "^Wrong move type \\(undo\\)!\n$", ""},
        {"unmake of a castling with a bad destination", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) {
             p.move_do(make_move(MOVE_QUIET, E1, E2));
             p.states[p.ply - 1].move = make_move(MOVE_CASTLE, E1, E2);
             p.move_undo();
         },
         "^Wrong castle destination!\nMove:e1e2\n$", "# # k # \n"},
        {"unmake back to a corrupted record", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) {
             p.move_do(make_move(MOVE_QUIET, E1, E2));
             // One flipped bit in the root record stays unnoticed until the unmake returns to it
             // and its key no longer matches the board.
             p.states[p.ply - 1].key ^= 1;
             p.move_undo();
         },
         "^Wrong key\nUNDO\nMove:e1e2\n$", "# # k # \n"},
    };
    const std::string out_path = ::testing::TempDir() + "pos_move_fatal_stdout.txt";
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        // The redirection happens in the child, so the parent's own output is unaffected.
        // Truncating on open keeps one case's text out of the next.
        EXPECT_EXIT(
            {
                const int fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
                dup2(fd, STDOUT_FILENO);
                c.action(*pos);
            },
            ::testing::ExitedWithCode(1), c.stderr_text)
            << c.name;
        std::ifstream file(out_path);
        std::stringstream out;
        out << file.rdbuf();
        // Cut to the expected length, so the rest of the printed board is not compared; output
        // that is too short simply compares unequal.
        EXPECT_EQ(out.str().substr(0, std::string(c.stdout_start).size()), c.stdout_start) << c.name;
        // An empty prefix matches any output, so the comparison above proves nothing for these
        // cases and the whole text is checked.
        if (!*c.stdout_start) {
            EXPECT_EQ(out.str(), "") << c.name;
        }
    }
}

}  // namespace
