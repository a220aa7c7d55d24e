// SAN text of moves, the coordinate reader and the sort by text.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "board/movegen.h"
#include "board/notation.h"
#include "board/position.h"
#include "uci/option_values.h"

namespace {

// The move a coordinate text names in the position, as the reader finds it.
Move move_named(const Position& pos, const std::string& text) {
    Position copy;
    copy.copy_from(pos);
    copy.move_do_uci(text);
    return copy.states[copy.ply - 1].move;
}

struct SanCase {
    const char* fen;
    const char* move;
    const char* san;
};

const char* const START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

const SanCase san_cases[] = {
    {START_FEN, "g1f3", "Nf3"},
    {START_FEN, "e2e4", "e4"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1g1", "O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1c1", "O-O-O"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b KQkq - 0 1", "e8c8", "O-O-O"},
    {"5k2/8/8/8/8/8/8/4K2R w K - 0 1", "e1g1", "O-O+"},
    {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8q", "e8=Q"},
    {"8/4P3/8/8/8/8/k7/4K3 w - - 0 1", "e7e8n", "e8=N"},
    {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8q", "exd8=Q+"},
    {"3r2k1/4P3/8/8/8/8/8/4K3 w - - 0 1", "e7d8r", "exd8=R+"},
    {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", "exd6"},
    {"4k3/8/8/3p4/4P3/8/8/4K3 w - - 0 1", "e4d5", "exd5"},
    {"4k3/8/8/3p4/8/4N3/8/4K3 w - - 0 1", "e3d5", "Nxd5"},
    {"r1bqkbnr/pppp1ppp/2n5/4p2Q/2B1P3/8/PPPP1PPP/RNB1K1NR w KQkq - 2 4", "h5f7", "Qxf7#"},
    {"7k/8/8/6Q1/8/8/8/K7 w - - 0 1", "g5g6", "Qg6"},  // stalemate: no mark
    {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", "Ra8+"},
    {"r3k3/8/8/8/8/8/8/4K3 b - - 0 1", "a8a1", "Ra1+"},
    {"4k3/8/8/8/8/5N2/8/1N2K3 w - - 0 1", "b1d2", "Nbd2"},
    {"4k3/8/8/8/8/1N6/8/1N2K3 w - - 0 1", "b1d2", "N1d2"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a1c3", "Qa1c3"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "a3c3", "Q3c3"},
    {"4k3/8/8/8/8/Q7/8/Q1Q1K3 w - - 0 1", "c1c3", "Qcc3"},
    {"4k3/4r3/8/8/8/8/4N3/1N2K3 w - - 0 1", "b1c3", "Nc3"},  // the e2 knight is pinned
    {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e1e2", "Ke2"},
};

TEST(MoveToSan, WritesStandardAlgebraicNotation) {
    for (const SanCase& c : san_cases) {
        Position pos;
        pos.set_fen(c.fen);
        uint64_t key = pos.state->key;
        EXPECT_EQ(pos.move_to_san(move_named(pos, c.move)), c.san) << c.fen << " " << c.move;
        EXPECT_EQ(pos.state->key, key) << "the position must not change";
        EXPECT_EQ(pos.ply, 0);
    }
}

TEST(MoveToSan, EmptyFromSquareIsFatal) {
    Position pos;
    pos.set_start();
    EXPECT_EXIT(pos.move_to_san(make_move(MOVE_QUIET, E4, E5)), testing::ExitedWithCode(1),
                "Something really wrong \\(move to san\\)!");
}

// Address space a capped process may still map: a third of one search
// thread's three tables at their largest size.
constexpr int32_t LARGEST_TABLE_MEGABYTES = 4;
constexpr rlim_t HEADROOM_BYTES = rlim_t(LARGEST_TABLE_MEGABYTES) << 20;

// Caps the address space at what the process maps now plus the headroom.
void cap_address_space() {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        if (word != "VmSize:") continue;
        rlim_t kilobytes = 0;
        status >> kilobytes;
        rlimit limit;
        getrlimit(RLIMIT_AS, &limit);
        limit.rlim_cur = kilobytes * 1024 + HEADROOM_BYTES;
        if (setrlimit(RLIMIT_AS, &limit) == 0) return;
    }
    std::exit(2);
}

// Reading and writing moves needs nothing beyond the position: with the
// search threads' tables at their largest and the address space capped
// below the size of those tables, forty rounds of knight moves are read
// and every legal move on the way is written in SAN.
TEST(MoveText, NeedsNoMemoryBeyondThePosition) {
    const char* const round[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    EXPECT_EXIT(
        {
            option_pawn_hash = option_material_hash = option_quiescence_hash = LARGEST_TABLE_MEGABYTES;
            Position pos;
            pos.set_start();
            const uint64_t start_key = pos.state->key;
            cap_address_space();
            for (int ply = 0; ply < 160; ply++) {
                MoveList list;
                legal_moves(pos, list);
                for (int i = 0; i < list.count; i++) pos.move_to_san(list.moves[i]);
                pos.move_do_uci(round[ply % 4]);
            }
            std::exit(pos.state->key == start_key ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MoveListSortByText, OrdersMovesAndLeavesScores) {
    MoveList list{};
    list.count = 3;
    list.cursor = 1;
    list.moves[0] = make_move(MOVE_QUIET, E2, E4);
    list.moves[1] = make_move(MOVE_QUIET, A2, A3);
    list.moves[2] = make_move(MOVE_QUIET, B1, C3);
    list.scores[0] = 7;
    list.scores[1] = 8;
    list.scores[2] = 9;
    move_list_sort_by_text(list);
    EXPECT_EQ(move_to_uci(list.moves[0]), "a2a3");
    EXPECT_EQ(move_to_uci(list.moves[1]), "b1c3");
    EXPECT_EQ(move_to_uci(list.moves[2]), "e2e4");
    EXPECT_EQ(list.scores[0], 7);
    EXPECT_EQ(list.scores[2], 9);
    EXPECT_EQ(list.count, 3);
    EXPECT_EQ(list.cursor, 1);
}

}  // namespace
