#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/position.h"
#include "tests/support/engine_process.h"

namespace {

TEST(EngineStart, BannerFirstThenReadyAndStartPositionPrint) {
    ScriptResult r = run_engine_script({"isready", "print", "quit"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    ASSERT_EQ(r.out.size(), 4u + 1u + 14u);
    EXPECT_EQ(r.out[0].rfind("info string Torvane android", 0), 0u) << r.out[0];
    for (int i = 1; i < 4; i++) EXPECT_EQ(r.out[i].rfind("info string ", 0), 0u) << r.out[i];
    EXPECT_EQ(r.out[4], "readyok");
    const std::vector<std::string> board = {
        "rnbqkbnr", "pppppppp", "# # # # ", " # # # #", "# # # # ", " # # # #", "PPPPPPPP", "RNBQKBNR",
        "stm: White", "ep: xx", "Castle: w( 00 000 ) b( 00 000 )", "check: 0",
    };
    for (size_t i = 0; i < board.size(); i++) EXPECT_EQ(r.out[5 + i], board[i]);
    // The key tables come from a fixed seed: the engine's start key is the one
    // this process computes with the same library.
    Position start;
    start.set_start();
    EXPECT_EQ(r.out[17], "Key: " + std::to_string(start.state->key));
    EXPECT_EQ(r.out[18], "Moves: ");
}

}  // namespace
