/*
 * Checks how the list of root moves picks the next move to search, stays ordered as results
 * arrive, takes in a book move and prints its lines. The tests share the global root_moves and the
 * engine options, so each makes a ListScope first, sets the options, lets fill rewrite the list
 * and then calls the method under test. Moves are numbered from 1, which lets an order be read as
 * 3, 1, 2. The printing tests swap in real moves and raise iteration_depth to 5.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/timeman.h"
#include "search/tt.h"
#include "uci/option_values.h"

namespace {

// A list of numbered moves (1, 2, 3, ...) with the given depths, scores and
// bounds; the multipv options are restored and the output kept quiet.
struct ListScope {
    int32_t multipv = option_multipv;
    int32_t delta = option_multipv_delta;
    int32_t depth = iteration_depth.load();
    ListScope() { iteration_depth = 1; }
    ~ListScope() {
        option_multipv = multipv;
        option_multipv_delta = delta;
        iteration_depth = depth;
    }
};

// Brace order matters: {5, 10, BOUND_LOWER} is a move searched to depth 5 whose score is at least
// 10.
struct Entry {
    int32_t depth, score, bound;
};

// Index 0 becomes move 1, which leaves 0 free to mean no move in picked.
void fill(const std::vector<Entry>& entries) {
    // The list is global: without this wipe, fields that fill does not set would carry over from
    // the previous case.
    std::memset(&root_moves, 0, sizeof(root_moves));
    root_moves.count = static_cast<int32_t>(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        RootMove& m = root_moves.moves[i];
        m.move = static_cast<Move>(i + 1);
        m.depth = entries[i].depth;
        m.score = entries[i].score;
        m.bound = entries[i].bound;
    }
    search_control.start_time = time_now_ms();
}

std::vector<Move> order() {
    std::vector<Move> moves;
    for (int i = 0; i < root_moves.count; ++i) moves.push_back(root_moves.moves[i].move);
    return moves;
}

int picked(int alpha, int beta, int depth) {
    RootMove* entry = root_moves.next_to_search(alpha, beta, depth);
    return entry ? entry->move : 0;
}

TEST(RootMoveList, NextToSearchFollowsTheWindowAndMultiPv) {
    ListScope scope;
    struct Case {
        const char* name;
        int multipv, delta;
        std::vector<Entry> entries;
        int alpha, beta, depth;
        int move;  // number of the move picked, 0 for none
    };
    // In the first case move 2 has reached only depth 4 of 5, so it is taken although move 1
    // scores higher. At equal depth a bound must leave the outcome open: an upper bound of 15 over
    // entry 0's exact 10 may hide a better move, one of 5 may not. In the MultiPV cases 120 - 100
    // = 20 replaces alpha 50. The comparison is strict: 25 is picked, 20 is not, and a fourth line
    // needs 11 to beat entry 2's 10.
    const Case cases[] = {
        {"unsearched first", 1, 100, {{5, 10, BOUND_EXACT}, {4, 0, BOUND_EXACT}}, -20, 20, 5, 2},
        {"all exact", 1, 100, {{5, 10, BOUND_EXACT}, {5, 0, BOUND_UPPER}}, -20, 20, 5, 0},
        {"first lower bound below beta", 1, 100, {{5, 10, BOUND_LOWER}, {5, 0, BOUND_UPPER}}, -20, 20, 5, 1},
        {"first upper bound above alpha", 1, 100, {{5, 10, BOUND_UPPER}}, 0, 20, 5, 1},
        {"other upper bound above entry 0", 1, 100, {{5, 10, BOUND_EXACT}, {5, 15, BOUND_UPPER}}, -20, 20, 5, 2},
        {"other upper bound below entry 0", 1, 100, {{5, 10, BOUND_EXACT}, {5, 5, BOUND_UPPER}}, -20, 20, 5, 0},
        // MultiPV 3, delta 100, alpha 50, entry 0 at 120: lines 1-3 use 20, later ones entry 2's score.
        {"reported line above 20", 3, 100,
         {{5, 120, BOUND_EXACT}, {5, 25, BOUND_UPPER}, {5, 10, BOUND_EXACT}}, 50, 200, 5, 2},
        {"reported line at 20", 3, 100,
         {{5, 120, BOUND_EXACT}, {5, 20, BOUND_UPPER}, {5, 10, BOUND_EXACT}, {5, 10, BOUND_UPPER}}, 50, 200, 5,
         0},
        {"unreported line above the last reported", 3, 100,
         {{5, 120, BOUND_EXACT}, {5, 20, BOUND_UPPER}, {5, 10, BOUND_EXACT}, {5, 11, BOUND_UPPER}}, 50, 200, 5,
         4},
    };
    for (const Case& c : cases) {
        option_multipv = c.multipv;
        option_multipv_delta = c.delta;
        fill(c.entries);
        EXPECT_EQ(picked(c.alpha, c.beta, c.depth), c.move) << c.name;
    }
    // The options still hold MultiPV 3 from the last case, so an empty list must give null even
    // when three lines are wanted.
    fill({});
    EXPECT_EQ(picked(-20, 20, 1), 0);
}

TEST(RootMoveList, UpdateKeepsTheOrderWithinOneDepth) {
    ListScope scope;
    option_multipv = 1;
    struct Case {
        const char* name;
        std::vector<Entry> entries;
        int current;
        Entry update;
        std::vector<Move> order;
        bool best_changed;
    };
    // In the first case move 3 reaches depth 3 with 20, passes 5 and 10, and leads. When move 1
    // falls to 2 it drops below move 2's exact 5 but stays above move 3's 1, giving 2, 1, 3. If
    // move 2's 5 is only an upper bound, move 1 keeps its place.
    const Case cases[] = {
        {"exact rises", {{3, 10, BOUND_EXACT}, {3, 5, BOUND_EXACT}, {2, 0, BOUND_EXACT}}, 2,
         {3, 20, BOUND_EXACT}, {3, 1, 2}, true},
        {"upper bound stays", {{3, 10, BOUND_EXACT}, {2, 0, BOUND_EXACT}}, 1, {3, 30, BOUND_UPPER}, {1, 2}, false},
        {"other depth not compared", {{2, 10, BOUND_EXACT}, {1, 0, BOUND_EXACT}}, 1, {3, 30, BOUND_EXACT}, {1, 2},
         false},
        {"first falls", {{3, 10, BOUND_EXACT}, {3, 5, BOUND_EXACT}, {3, 1, BOUND_EXACT}}, 0, {3, 2, BOUND_UPPER},
         {2, 1, 3}, true},
        {"falls below nothing but upper bounds",
         {{3, 10, BOUND_EXACT}, {3, 5, BOUND_UPPER}}, 0, {3, 2, BOUND_UPPER}, {1, 2}, false},
        {"change below entry 0", {{3, 10, BOUND_EXACT}, {3, 5, BOUND_EXACT}, {3, 1, BOUND_EXACT}}, 2,
         {3, 7, BOUND_EXACT}, {1, 3, 2}, false},
    };
    for (const Case& c : cases) {
        fill(c.entries);
        best_move_change_time = -1;
        root_moves.current = c.current;
        RootMove* updated = root_moves.update_current(c.update.score, c.update.bound, c.update.depth);
        EXPECT_EQ(order(), c.order) << c.name;
        // Reordering shifts entries within the array, so the returned pointer and current must
        // both follow the updated move to its new slot.
        EXPECT_EQ(updated, root_moves.at(root_moves.current)) << c.name;
        EXPECT_EQ(updated->move, c.current + 1) << c.name;
        // The time is at least 1 even if the update falls in the same millisecond as fill.
        EXPECT_GE(updated->time, 1) << c.name;
        EXPECT_EQ(best_move_change_time != -1, c.best_changed) << c.name;
    }
}

TEST(RootMoveList, BookMoveGoesFirstAndTheRestKeepTheirOrder) {
    ListScope scope;
    option_multipv = 1;
    fill({{0, 0, BOUND_EXACT}, {0, 0, BOUND_EXACT}, {0, 0, BOUND_EXACT}, {0, 0, BOUND_EXACT}, {0, 0, BOUND_EXACT}});
    root_moves.set_book_move(4, 0, 1);
    EXPECT_EQ(order(), (std::vector<Move>{4, 1, 2, 3, 5}));
    EXPECT_EQ(root_moves.at(0)->bound, BOUND_EXACT);
    // fill gave these moves an exact 0, so the new bound and score show that set_book_move
    // rewrites the other entries too.
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(root_moves.at(i)->bound, BOUND_UPPER);
        EXPECT_EQ(root_moves.at(i)->score, -1);
    }
}

std::string multipv_line(int32_t score, int32_t side) {
    fill({{5, score, BOUND_EXACT}});
    root_moves.moves[0].move = make_move(MOVE_QUIET, E2, E4);
    root_moves.moves[0].time = 1;
    search_control.root_side = side;
    iteration_depth = 5;
    testing::internal::CaptureStdout();
    print_multipv();
    std::string out = testing::internal::GetCapturedStdout();
    iteration_depth = 1;
    return out;
}

TEST(MultiPvLine, ScoresInMovesOrCentipawns) {
    ListScope scope;
    option_multipv = 1;
    struct Case {
        int32_t score;
        int32_t side;
        // The spaces at both ends keep mate 2 from matching mate 21.
        const char* words;
    };
    // Mate scores count plies down from 30000 but are printed in moves. 29997 is 3 plies away,
    // which is mate 2 for either side. 29998 is 2 plies away: (2 + 1) / 2 = 1 for White, 2 / 2 + 1
    // = 2 for Black.
    const Case cases[] = {
        {29999, WHITE, " score mate 1 "}, {29997, WHITE, " score mate 2 "}, {29997, BLACK, " score mate 2 "},
        {-29998, WHITE, " score mate -1 "}, {-29996, BLACK, " score mate -2 "}, {29000, WHITE, " score cp 29000 "},
        {-29000, WHITE, " score cp -29000 "}, {35, BLACK, " score cp 35 "},
        // An even distance, which only a table score can bring: the two sides'
        // formulas differ here.
        {29998, WHITE, " score mate 1 "}, {29998, BLACK, " score mate 2 "}, {29996, WHITE, " score mate 2 "},
        {29996, BLACK, " score mate 3 "}, {-29997, WHITE, " score mate -2 "}, {-29997, BLACK, " score mate -2 "},
    };
    for (const Case& c : cases) {
        std::string line = multipv_line(c.score, c.side);
        EXPECT_NE(line.find(c.words), std::string::npos) << c.score << ": " << line;
        EXPECT_NE(line.find(" pv e2e4 \n"), std::string::npos) << line;
    }
    // Iterations up to 4 report nothing.
    fill({{4, 0, BOUND_EXACT}});
    iteration_depth = 4;
    testing::internal::CaptureStdout();
    print_multipv();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// A bound is printed as one: the score words, then the protocol's bound word.
TEST(MultiPvLine, BoundsCarryTheirWord) {
    ListScope scope;
    option_multipv = 3;
    // 29959 is 41 plies from 30000, and with Black to move 41 / 2 + 1 gives mate 21.
    fill({{5, 925, BOUND_EXACT}, {5, 29959, BOUND_UPPER}, {5, -40, BOUND_LOWER}});
    for (int i = 0; i < 3; ++i) {
        root_moves.moves[i].move = make_move(MOVE_QUIET, E2, E3 + 8 * i);
        root_moves.moves[i].time = 1;
    }
    search_control.root_side = BLACK;
    iteration_depth = 5;
    testing::internal::CaptureStdout();
    print_multipv();
    std::string out = testing::internal::GetCapturedStdout();
    // The text runs on to the depth, so a bound word after an exact score would break the match.
    EXPECT_NE(out.find("info multipv 1 score cp 925 depth 5 "), std::string::npos) << out;
    EXPECT_NE(out.find("info multipv 2 score mate 21 upperbound depth 5 "), std::string::npos) << out;
    EXPECT_NE(out.find("info multipv 3 score cp -40 lowerbound depth 5 "), std::string::npos) << out;
}

}  // namespace
