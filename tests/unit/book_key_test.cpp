// Polyglot book keys against the published test values.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "board/position.h"
#include "search/move_selector.h"

namespace {

struct KeyCase {
    const char* moves;
    uint64_t key;
};

const KeyCase key_cases[] = {
    {"", 0x463b96181691fc9cULL},
    {"e2e4", 0x823c9b50fd114196ULL},
    {"e2e4 d7d5", 0x0756b94461c50fb0ULL},
    {"e2e4 d7d5 e4e5", 0x662fafb965db29d4ULL},
    {"e2e4 d7d5 e4e5 f7f5", 0x22a48b5a8e47ff78ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652a607ca3f242c1ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00fdd303c946bdd9ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3c8123ea7b067637ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5c3f9b829b279560ULL},
};

TEST(BookKey, MatchesPublishedKeys) {
    init_selector_stages();
    for (const KeyCase& c : key_cases) {
        Position pos;
        pos.set_start();
        std::istringstream moves(c.moves);
        std::string move;
        while (moves >> move) pos.move_do_uci(move);
        EXPECT_EQ(pos.book_key(), c.key) << "after: " << c.moves;
    }
}

TEST(BookKey, FenWithUncapturableEnPassantSquareKeysAsReachedByMoves) {
    Position pos;
    pos.set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(pos.book_key(), 0x823c9b50fd114196ULL);
    pos.set_fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3");
    EXPECT_EQ(pos.book_key(), 0x22a48b5a8e47ff78ULL);
}

TEST(BookKey, ForeignCodeOnAnOccupiedSquareIsFatal) {
    Position pos;
    pos.set_start();
    pos.board[E1] = PIECE_NONE;
    EXPECT_EXIT(pos.book_key(), testing::ExitedWithCode(1), "Wrong piece \\(book\\)!");
}

}  // namespace
