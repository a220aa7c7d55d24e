// The child-key estimate by which the move loops start loading a child's
// table lines early, against the key the make produces: over the move trees
// of the perft positions it must be exact for every move it claims, or the
// early load goes to the wrong line.
#include <gtest/gtest.h>

#include <string>

#include "board/movegen.h"
#include "search/prefetching_make.h"
#include "tests/unit/move_test_helpers.h"
#include "tests/unit/tree_positions.h"

namespace {

using namespace move_test;
using namespace tree_positions;

struct Claims {
    int checked = 0;
    int promotions = 0;
    int captures = 0;
};

void walk(Position& pos, int depth, const std::string& path, Claims& claims) {
    MoveList legal;
    legal_moves(pos, legal);
    for (int i = 0; i < legal.count; ++i) {
        const Move m = legal.moves[i];
        const std::string next = path + move_to_uci(m) + " ";
        const uint64_t estimate = child_key_estimate(pos, m);
        const int castling = pos.state->castling;
        const bool capture = pos.board[move_to(m)] != PIECE_NONE;
        pos.move_do(m);
        if (move_type(m) != MOVE_EN_PASSANT && pos.state->castling == castling &&
            pos.state->ep_square == SQUARE_NONE) {
            EXPECT_EQ(estimate, pos.state->key) << next;
            ++claims.checked;
            claims.promotions += move_is_promotion(m);
            claims.captures += capture;
        }
        if (depth > 1) walk(pos, depth - 1, next, claims);
        pos.move_undo();
        if (::testing::Test::HasFailure()) return;
    }
}

TEST(ChildKeyEstimate, EqualsTheMadeKeyWhereverItClaimsTo) {
    Claims claims;
    for (const char* fen : TREE_FENS) {
        auto pos = from_fen(fen);
        walk(*pos, TREE_DEPTH, std::string(fen) + ": ", claims);
    }
    // The walk reached the moves whose key changes most.
    EXPECT_GT(claims.promotions, 0);
    EXPECT_GT(claims.captures, 0);
    EXPECT_GT(claims.checked, 0);
}

}  // namespace
