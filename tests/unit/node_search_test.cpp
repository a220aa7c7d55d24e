// The node searches on small fixtures: what a quiescence, zero-window or PV
// node returns (and stores) at the ends of the tree — draws, mates,
// stalemates, excluded moves, mate scores from the table — and the depth
// rules for extending a move.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "eval/endgames.h"
#include "search/history.h"
#include "search/move_selector.h"
#include "search/quiescence_table.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/tt.h"

namespace {

const char* const STALEMATE = "7k/5Q2/6K1/8/8/8/8/8 b - - 0 1";
const char* const CHECKMATE = "R6k/6pp/8/8/8/8/8/6K1 b - - 0 1";
const char* const ONE_LEGAL_MOVE = "k7/8/1K6/8/8/8/8/7R b - - 0 1";  // a8b8 only, not in check

struct NodeSearchTest : ::testing::Test {
    std::unique_ptr<SearchThread> thread;
    void SetUp() override {
        init_selector_stages();
        reduction_table_init();
        history_clear();
        transposition_table.resize(1);
        search_control.exclusion_key = 0x9d39247e33776d41ULL;
        search_control.stop = 0;
        search_control.deadline = 0;
        search_control.check_interval = 1 << 30;
        thread = std::make_unique<SearchThread>();
        thread->abort = 0;
        thread->index = 1;  // never the master: no split
    }
    void TearDown() override {
        thread.reset();
        transposition_table.release();
        history_clear();
    }
    void set(const char* fen) { thread->set_fen(fen); }
    // The start position again after four knight moves.
    void repeat_start_position() {
        set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        for (const char* text : {"g1f3", "g8f6", "f3g1", "f6g8"}) thread->move_do_uci(text);
    }
    // The move with this coordinate text in the thread's position.
    Move parse(const char* text) {
        thread->move_do_uci(text);
        thread->move_undo();
        return thread->state->move;
    }
};

TEST_F(NodeSearchTest, QuiescenceEnds) {
    struct Case {
        const char* fen;
        int ply;
        int expected;
    };
    const Case cases[] = {
        {CHECKMATE, 7, 7 - MATE_SCORE},  // in check without an evasion
    };
    for (const Case& c : cases) {
        set(c.fen);
        EXPECT_EQ(thread->qsearch(nullptr, -100, 100, c.ply, 0), c.expected) << c.fen;
    }

    // A repetition is a draw before anything else, even outside the window.
    repeat_start_position();
    EXPECT_EQ(thread->qsearch(nullptr, 10, 20, 4, 0), 0);

    // Up to four men: the recogniser's score, whatever the window.
    for (const char* fen : {"8/8/4k3/8/8/3B4/8/4K3 w - - 0 1", "8/8/8/4k3/8/8/8/R3K2R w - - 0 1"}) {
        set(fen);
        int known;
        ASSERT_TRUE(eval_known_endgame(*thread, known)) << fen;
        EXPECT_EQ(thread->qsearch(nullptr, known + 10, known + 20, 2, 0), known) << fen;
    }
}

// No side can be mated sooner than the ply allows: a side not in check not
// before two more plies, a side in check not before the next one, and no mate
// is given sooner than at this ply.
TEST_F(NodeSearchTest, QuiescenceMateDistanceBounds) {
    const char* const QUIET = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";
    const char* const IN_CHECK = "4k3/pppp4/8/8/8/8/4r3/R3K3 w - - 0 1";  // the rook on e2 can be taken
    struct Case {
        const char* fen;
        int alpha, beta;
        int expected;  // at ply 3
    };
    const Case cases[] = {
        {QUIET, -MATE_SCORE, -29996, -29995},
        {IN_CHECK, -MATE_SCORE, -29998, -29997},
        {QUIET, 29998, MATE_SCORE, 29997},
        {IN_CHECK, 29998, MATE_SCORE, 29997},
    };
    for (const Case& c : cases) {
        set(c.fen);
        EXPECT_EQ(thread->qsearch(nullptr, c.alpha, c.beta, 3, 0), c.expected) << c.fen << " " << c.alpha;
    }

    // Alpha -30000 at ply 3 is searched as -29995: with a stand pat below
    // that (taken from the table) and no move to try, the node returns it.
    set(QUIET);
    QuiescenceTable::store(*thread, thread->state->key, -29999, 0, BOUND_STAND_PAT, 0, 3);
    EXPECT_EQ(thread->qsearch(nullptr, -MATE_SCORE, 100, 3, 0), -29995);
}

// A table entry ends a node only when its depth fits: any entry below depth 0,
// only an entry of depth 0 at depth 0 (an entry of depth 1 comes from a node in
// check, deeper ones from later plies). White can take the queen on d4, so a
// node that goes on past the table returns far more than the stored value.
TEST_F(NodeSearchTest, QuiescenceTableEntryUsableByDepth) {
    const char* const QUEEN_HANGS = "rnb1kbnr/pppp1ppp/8/4p3/3q4/2P5/PP1PPPPP/RNBQKBNR w KQkq - 0 1";
    struct Case {
        int bound, value, entry_depth, node_depth;
        bool ends_node;
    };
    const Case cases[] = {
        {BOUND_EXACT, 77, 0, 0, true},   {BOUND_EXACT, 77, 1, 0, false},  {BOUND_EXACT, 77, -1, 0, false},
        {BOUND_EXACT, 77, 1, -1, true},  {BOUND_EXACT, 77, 0, -1, true},  {BOUND_EXACT, 77, -3, -2, true},
        {BOUND_LOWER, 1500, 0, 0, true}, {BOUND_LOWER, 77, 0, 0, false},  {BOUND_UPPER, -1500, 0, 0, true},
        {BOUND_UPPER, -77, 0, 0, false},
    };
    for (const Case& c : cases) {
        set(QUEEN_HANGS);
        QuiescenceTable::store(*thread, thread->state->key, c.value, c.entry_depth, static_cast<Bound>(c.bound), 0, 2);
        const int result = thread->qsearch(nullptr, -1000, 1000, 2, c.node_depth);
        EXPECT_EQ(result == c.value, c.ends_node)
            << "bound " << c.bound << " value " << c.value << " entry depth " << c.entry_depth << " node depth "
            << c.node_depth << ": " << result;
    }
}

TEST_F(NodeSearchTest, QuiescenceStandPatAtBetaIsStoredAsSuch) {
    set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const int stand_pat = thread->qsearch(nullptr, -1001, -1000, 4, 0);
    EXPECT_GT(stand_pat, -1000);
    int value = 0;
    const QuiescenceEntry* entry = QuiescenceTable::probe(*thread, thread->state->key, value, 4);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->bound, BOUND_STAND_PAT);
    EXPECT_EQ(value, stand_pat);
}

TEST_F(NodeSearchTest, ZeroWindowEnds) {
    struct Case {
        const char* fen;
        int beta, ply, depth;
        int expected;
    };
    const Case cases[] = {
        {STALEMATE, 50, 2, 4, 0},
        {CHECKMATE, 0, 5, 4, 5 - MATE_SCORE},
    };
    for (const Case& c : cases) {
        set(c.fen);
        EXPECT_EQ(thread->search(c.beta, false, c.ply, c.depth, 0), c.expected) << c.fen;
    }
    repeat_start_position();
    EXPECT_EQ(thread->search(50, true, 4, 6, 0), 0);
    Move pv[MAX_PLY + 1];
    EXPECT_EQ(thread->search_pv(0, pv, 10, 20, 4, 6), 0);
}

TEST_F(NodeSearchTest, ZeroWindowWithItsOnlyMoveExcludedFailsLowUnderItsOwnKey) {
    set(ONE_LEGAL_MOVE);
    const Move only = make_move(MOVE_QUIET, A8, B8);
    EXPECT_EQ(thread->search(10, false, 2, 4, only), 9);

    TranspositionEntry* bucket;
    TranspositionData data;
    ASSERT_TRUE(transposition_table.probe(bucket, thread->state->key ^ search_control.exclusion_key, data, 2));
    EXPECT_EQ(data.bound, BOUND_UPPER);
    EXPECT_EQ(data.value, 9);
    EXPECT_EQ(data.depth, 4);
    EXPECT_FALSE(transposition_table.probe(bucket, thread->state->key, data, 2));
}

TEST_F(NodeSearchTest, ShallowTableMateScoresEndDeepNodes) {
    struct Case {
        int value, bound, beta;
    };
    // Depth-2 entries at a node of depth 9: only mate scores are deep enough.
    const Case cases[] = {
        {-29990, BOUND_EXACT, 0},
        {-29990, BOUND_UPPER, -29000},
        {29990, BOUND_LOWER, 0},
        {29990, BOUND_EXACT, 29100},
    };
    for (const Case& c : cases) {
        set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        transposition_table.clear();
        TranspositionEntry* bucket;
        TranspositionData data;
        transposition_table.probe(bucket, thread->state->key, data, 0);
        transposition_table.store(bucket, thread->state->key, 2, c.value, static_cast<Bound>(c.bound), 0, 0);
        EXPECT_EQ(thread->search(c.beta, true, 0, 9, 0), c.value) << c.value << " " << c.bound;
    }
}

TEST_F(NodeSearchTest, PvEnds) {
    struct Case {
        const char* fen;
        int ply, depth;
        int expected;
    };
    const Case cases[] = {
        {STALEMATE, 2, 2, 0},
        {CHECKMATE, 3, 5, 3 - MATE_SCORE},
    };
    for (const Case& c : cases) {
        set(c.fen);
        Move pv[MAX_PLY + 1];
        pv[0] = 12345;
        EXPECT_EQ(thread->search_pv(0, pv, -100, 100, c.ply, c.depth), c.expected) << c.fen;
        EXPECT_EQ(pv[0], 0) << c.fen;
    }

    // A won position: the line starts with the move found and ends with 0.
    set("6k1/5ppp/8/8/8/8/8/R5K1 w - - 0 1");
    Move pv[MAX_PLY + 1];
    EXPECT_EQ(thread->search_pv(0, pv, -MATE_SCORE, MATE_SCORE, 0, 3), MATE_SCORE - 1);
    EXPECT_EQ(pv[0], make_move(MOVE_QUIET, A1, A8));
    EXPECT_EQ(pv[1], 0);
}

TEST_F(NodeSearchTest, MoveDepthExtendsChecksPassersAndRecaptures) {
    struct Case {
        const char* name;
        const char* fen;
        const char* before;  // played first (coordinate text), "" for none
        const char* move;
        bool single_reply;
        uint8_t parent_reply;
        int expected;        // depth 5 searched at this depth
        uint8_t child_reply;
    };
    // After exd5 black can take back with the queen (a reply to a capture).
    const char* const RECAPTURE = "3qk3/8/8/3p4/4P3/8/8/4K3 w - - 0 1";
    const Case cases[] = {
        {"quiet", RECAPTURE, "", "e1e2", false, 0, 4, 0},
        {"single reply", RECAPTURE, "", "e1e2", true, 0, 5, 0},
        {"check", RECAPTURE, "e4d5", "d8a5", false, 0, 5, 0},
        {"recapture", RECAPTURE, "e4d5", "d8d5", false, 0, 5, 1},
        {"second recapture in a row", RECAPTURE, "e4d5", "d8d5", false, 1, 4, 0},
        {"any safe reply to a capture", RECAPTURE, "e4d5", "e8e7", false, 0, 5, 1},
        {"recapture losing the queen", "3qk3/8/8/3p4/2P1P3/8/8/4K3 w - - 0 1", "e4d5", "d8d5", false, 0, 4, 0},
        {"pawn to a passed square", "4k3/8/8/8/8/8/1P6/4K3 w - - 0 1", "", "b2b4", false, 0, 5, 0},
        {"capture of a piece among few", "4k3/8/8/3n4/8/8/3R4/4KB2 w - - 0 1", "", "d2d5", false, 0, 5, 0},
    };
    for (const Case& c : cases) {
        set(c.fen);
        if (*c.before) thread->move_do_uci(c.before);
        const Move m = parse(c.move);
        uint8_t child_reply = 7;
        const int depth = thread->move_depth(m, thread->move_is_check(m), c.single_reply, c.parent_reply, child_reply, 5);
        EXPECT_EQ(depth, c.expected) << c.name;
        EXPECT_EQ(child_reply, c.child_reply) << c.name;
    }
}

TEST_F(NodeSearchTest, CheckExtensionNeedsASafeCheck) {
    struct Case {
        const char* fen;
        const char* move;
        bool keep_depth;
        int expected;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a8", false, 5},  // safe check
        {"r3k3/8/8/8/8/8/8/4K2Q w - - 0 1", "h1h5", false, 5},  // check, queen safe
        {"3rk3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1d7", false, 4},  // check that gives the queen away
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2", false, 4},  // no check
        {"4k3/8/8/8/8/8/8/R3K3 w - - 0 1", "a1a2", true, 5},
    };
    for (const Case& c : cases) {
        set(c.fen);
        const Move m = parse(c.move);
        EXPECT_EQ(thread->move_depth_by_check(m, thread->move_is_check(m), c.keep_depth, 5), c.expected)
            << c.fen << " " << c.move;
    }
}

}  // namespace

// A root found in the table with a move and an exact bound continues the
// previous search: it starts at the entry's depth, with the same generation
// and the same history. Any other root starts at depth 1 with a new generation
// and a fresh history. Lines are reported from depth 5 on, so the depths of
// the reported lines tell the first iteration apart.
TEST_F(NodeSearchTest, IterativeDeepeningContinuesOnlyFromAnExactRoot) {
    struct Case {
        int bound;
        bool continues;
        std::set<int> reported_depths;
    };
    const Case cases[] = {
        {BOUND_EXACT, true, {6, 7}},
        {BOUND_LOWER, false, {5, 6, 7}},
        {BOUND_UPPER, false, {5, 6, 7}},
    };
    for (const Case& c : cases) {
        set("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
        transposition_table.clear();
        transposition_table.new_search();
        const int generation = transposition_table.generation.load();
        TranspositionEntry* bucket;
        TranspositionData data;
        transposition_table.probe(bucket, thread->state->key, data, 0);
        transposition_table.store(bucket, thread->state->key, 6, 35, static_cast<Bound>(c.bound),
                                  make_move(MOVE_QUIET, E2, E4), 0);
        history_table.score[WHITE_KING][H8][H7] = 77;  // a cell no search from here touches

        search_control.infinite = 0;
        search_control.node_limit = 0;
        search_control.depth_limit = 7;
        search_control.ponder = 0;
        search_output_reset();
        testing::internal::CaptureStdout();
        thread->iterative_deepening();
        const std::string out = testing::internal::GetCapturedStdout();

        EXPECT_EQ(transposition_table.generation.load() == generation, c.continues) << c.bound;
        EXPECT_EQ(history_table.score[WHITE_KING][H8][H7] == 77, c.continues) << c.bound;
        std::set<int> depths;
        std::istringstream lines(out);
        for (std::string line; std::getline(lines, line);) {
            const size_t at = line.find(" depth ");
            if (line.rfind("info multipv ", 0) == 0 && at != std::string::npos) {
                depths.insert(std::stoi(line.substr(at + 7)));
            }
        }
        EXPECT_EQ(depths, c.reported_depths) << c.bound << "\n" << out;
        EXPECT_NE(out.find("info depth 7 "), std::string::npos) << out;
        EXPECT_NE(out.find("bestmove "), std::string::npos) << out;
    }
}
