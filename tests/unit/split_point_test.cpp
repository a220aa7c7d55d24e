// The split point driven directly on a pool of four threads: a node's
// remaining moves are shared out, and whatever the interleaving, every move is
// taken exactly once, the results come back through the node's own variables,
// and the master leaves with its abort flag clear. At depth 7 nothing is
// pruned by move count or futility, so a split that fails low must have
// searched every legal move.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "search/history.h"
#include "search/move_selector.h"
#include "search/pruning.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/split_point.h"
#include "search/threads.h"
#include "search/timeman.h"
#include "search/tt.h"
#include "uci/option_values.h"

namespace {

const char* const MIDDLEGAME = "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7";
constexpr int SPLIT_DEPTH = 7;
constexpr int SPLIT_PLY = 1;

struct SplitPointTest : ::testing::Test {
    void SetUp() override {
        init_selector_stages();
        reduction_table_init();
        history_clear();
        transposition_table.resize(4);
        search_control.stop = 0;
        search_control.deadline = 0;
        search_control.check_interval = 1 << 30;
        option_threads = 4;
        threads_create();
        master().set_fen(MIDDLEGAME);
    }
    void TearDown() override {
        threads_destroy();
        transposition_table.release();
        history_clear();
    }
    static SearchThread& master() { return *threads[0]; }

    static std::set<Move> legal_moves() {
        std::set<Move> moves;
        MoveSelector selector(master(), 0, SPLIT_PLY);
        int ratio;
        while (Move m = selector.next_move(master(), ratio)) moves.insert(m);
        return moves;
    }
};

// The node has searched its first move itself; the split takes the rest.
struct Node {
    MoveSelector selector{SplitPointTest::master(), 0, SPLIT_PLY};
    Move searched[MOVE_LIST_CAPACITY] = {};
    Move pv[MAX_PLY + 1] = {};
    Move best_move = 0;
    int move_count = 0;
    int failed_count = 0;
    Move first = 0;
    Node() {
        int ratio;
        first = selector.next_move(SplitPointTest::master(), ratio);
        searched[0] = first;
        move_count = failed_count = 1;
    }
};

TEST_F(SplitPointTest, ZeroWindowFailLowSearchesEveryMoveOnce) {
    const int beta = 20000;  // no move reaches it
    Node node;
    int alpha = beta - 1;
    ASSERT_TRUE(threads_split(true, alpha, beta, SPLIT_PLY, SPLIT_DEPTH, false, 0, node.best_move, node.move_count,
                              node.failed_count, MATE_SCORE, nullptr, node.searched, node.selector, master()));
    EXPECT_EQ(alpha, beta - 1);
    EXPECT_EQ(node.best_move, 0);
    const std::set<Move> legal = legal_moves();
    EXPECT_EQ(node.move_count, static_cast<int>(legal.size()));
    EXPECT_EQ(node.failed_count, node.move_count);
    EXPECT_EQ(std::set<Move>(node.searched, node.searched + node.failed_count), legal);
    EXPECT_EQ(master().abort, 0);
    EXPECT_EQ(split_allowed, 1);
}

TEST_F(SplitPointTest, ZeroWindowFailHighStopsEveryone) {
    const int beta = -20000;  // every move reaches it
    Node node;
    int alpha = beta - 1;
    ASSERT_TRUE(threads_split(true, alpha, beta, SPLIT_PLY, SPLIT_DEPTH, false, 0, node.best_move, node.move_count,
                              node.failed_count, MATE_SCORE, nullptr, node.searched, node.selector, master()));
    EXPECT_GE(alpha, beta);
    const std::set<Move> legal = legal_moves();
    EXPECT_TRUE(legal.count(node.best_move));
    EXPECT_NE(node.best_move, node.first);
    // Moves that failed low before the fail high landed are listed once each.
    const std::set<Move> failed(node.searched, node.searched + node.failed_count);
    EXPECT_EQ(static_cast<int>(failed.size()), node.failed_count);
    EXPECT_FALSE(failed.count(node.best_move));
    EXPECT_LT(node.failed_count, node.move_count);
    EXPECT_EQ(master().abort, 0);
    // The pool is usable again: a second split runs normally.
    Node again;
    alpha = 20000 - 1;
    threads_split(true, alpha, 20000, SPLIT_PLY, SPLIT_DEPTH, false, 0, again.best_move, again.move_count,
                  again.failed_count, MATE_SCORE, nullptr, again.searched, again.selector, master());
    EXPECT_EQ(again.failed_count, static_cast<int>(legal.size()));
}

// A helper's fail high ends the split for every thread at once. White mates
// with Rd8; the history puts a2a3 first (searched by the node itself), then
// Bf4, whose deep search keeps the master busy far beyond the clock, then the
// mate, which a helper takes, and then the quiet moves in their generation
// order (the next one, as deep, keeps the other helper busy). The split must
// end with the mate as soon as it is found: the clock never has to stop
// anyone. How many moves were handed out before the mate landed depends on
// when the helpers are scheduled, so it is not asserted.
TEST_F(SplitPointTest, HelperFailHighStopsEveryThread) {
    constexpr int POOL = 3;
    constexpr int DEPTH = 18;
    constexpr int BETA = 300;  // only the mate reaches it
    option_threads = POOL;
    threads_create();
    master().set_fen("6k1/pbp2ppp/1n6/q1r1p2n/4P3/2N2N2/PPP1QPPP/2BR2K1 w - - 0 1");
    history_table.score[WHITE_PAWN][A2][A3] = 3;
    history_table.score[WHITE_BISHOP][C1][F4] = 2;
    history_table.score[WHITE_ROOK][D1][D8] = 1;
    search_reset_nodes();
    search_control.start_time = time_now_ms();
    search_control.deadline = search_control.start_time + 2000;
    search_control.check_interval = 1000;

    Node node;
    ASSERT_EQ(node.first, make_move(MOVE_QUIET, A2, A3));
    int alpha = BETA - 1;
    ASSERT_TRUE(threads_split(true, alpha, BETA, SPLIT_PLY, DEPTH, false, 0, node.best_move, node.move_count,
                              node.failed_count, MATE_SCORE, nullptr, node.searched, node.selector, master()));
    EXPECT_EQ(static_cast<int>(search_control.stop), 0) << "a thread ran on until the deadline";
    EXPECT_EQ(node.best_move, make_move(MOVE_QUIET, D1, D8));
    EXPECT_GE(alpha, BETA);
    EXPECT_EQ(master().abort, 0);
    search_control.deadline = 0;
}

TEST_F(SplitPointTest, PrincipalVariationSplitRecordsEveryMoveAndTheLine) {
    Node node;
    int alpha = -MATE_BOUND;
    int last_score = 12345;  // travels in the failed-count slot and comes back unchanged
    ASSERT_TRUE(threads_split(false, alpha, MATE_BOUND, SPLIT_PLY, SPLIT_DEPTH, false, 0, node.best_move,
                              node.move_count, last_score, 0, node.pv, node.searched, node.selector, master()));
    EXPECT_EQ(last_score, 12345);
    const std::set<Move> legal = legal_moves();
    EXPECT_EQ(node.move_count, static_cast<int>(legal.size()));
    EXPECT_EQ(std::set<Move>(node.searched, node.searched + node.move_count), legal);
    EXPECT_GT(alpha, -MATE_BOUND);
    EXPECT_LT(alpha, MATE_BOUND);
    EXPECT_TRUE(legal.count(node.best_move));
    EXPECT_EQ(node.pv[0], node.best_move);
    EXPECT_EQ(master().abort, 0);
}

// A pool of one thread still runs the split loops, only without helpers; that
// is deterministic, and the loops must then treat every move exactly as the
// unshared node would: the same pruning, reductions and re-searches, so the
// same nodes, score and line. The searches start at a PV root, so both loops
// are reached (PV nodes and the zero-window nodes below them).
struct OneThreadSplitCase {
    const char* fen;
    int depth;
};

struct SearchFigures {
    uint64_t nodes;
    int score;
    std::vector<Move> line;
    bool operator==(const SearchFigures&) const = default;
};

SearchFigures search_on_a_pool_of_one(const OneThreadSplitCase& c, bool split) {
    option_threads = 1;
    threads_create();
    transposition_table.clear();
    history_clear();
    iteration_depth = c.depth;
    search_reset_nodes();
    split_point.depth = 0;
    SearchThread& master = *threads[0];
    master.set_fen(c.fen);
    split_allowed = split ? 1 : 0;
    Move pv[MAX_PLY + 1];
    SearchFigures figures;
    figures.score = master.search_pv(0, pv, -MATE_SCORE, MATE_SCORE, 0, c.depth);
    figures.nodes = search_nodes();
    for (int i = 0; pv[i] != 0; ++i) figures.line.push_back(pv[i]);
    if (split) {
        EXPECT_GT(split_point.depth, SPLIT_MIN_DEPTH) << c.fen << ": no node was shared";
    }
    return figures;
}

TEST_F(SplitPointTest, OneThreadSplitSearchesLikeTheUnsharedNode) {
    const OneThreadSplitCase cases[] = {
        {MIDDLEGAME, 9},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 7},
        {"2r3k1/5pp1/p3p2p/1p1rP3/3R4/1P3P2/P4KPP/2R5 w - - 0 28", 9},
    };
    for (const OneThreadSplitCase& c : cases) {
        const SearchFigures unshared = search_on_a_pool_of_one(c, false);
        const SearchFigures shared = search_on_a_pool_of_one(c, true);
        EXPECT_EQ(shared, unshared) << c.fen << ": nodes " << shared.nodes << " against " << unshared.nodes;
    }
}

}  // namespace
