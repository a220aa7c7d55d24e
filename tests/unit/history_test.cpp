// History scores, success ratios and the killer rule; counters under
// concurrent updates.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "search/history.h"
#include "search/search_thread.h"

namespace {

// A, B and C start from three different men of the start position, so each has its own entry in
// the tables, which are indexed by piece, from and to.
const Move A = make_move(MOVE_QUIET, G1, F3);
const Move B = make_move(MOVE_QUIET, B1, C3);
const Move C = make_move(MOVE_QUIET, E2, E4);
// Shares its squares with C on purpose: if a capture were counted, it would show in C's own entry.
const Move CAPTURE = make_move(MOVE_CAPTURE, E2, E4);  // a capture from a square with a pawn

class History : public ::testing::Test {
protected:
    // The history table is global and must be cleared for each test, while the killers belong to
    // the new thread. The start position has to be set because the piece index of an entry comes
    // from the board.
    void SetUp() override {
        history_clear();
        thread = std::make_unique<SearchThread>();
        thread->set_start();
    }
    void set_killers(int ply, Move first, Move second) {
        thread->killers[ply][0].store(first);
        thread->killers[ply][1].store(second);
    }
    std::pair<Move, Move> killers(int ply) { return {thread->killers[ply][0].load(), thread->killers[ply][1].load()}; }

    std::unique_ptr<SearchThread> thread;
};

// With killers {A, B}, a best move A changes nothing, B swaps the two, and the newcomer C takes
// the first place, moves A to the second and pushes B out.
TEST_F(History, KillerRule) {
    struct Case {
        Move best;
        std::pair<Move, Move> after;
    };
    for (const Case& c : {Case{A, {A, B}}, Case{B, {B, A}}, Case{C, {C, A}}}) {
        set_killers(3, A, B);
        history_update(*thread, c.best, nullptr, 0, 3, 1);
        EXPECT_EQ(killers(3), c.after);
    }
}

TEST_F(History, TacticalBestMoveChangesOnlyTheFailedQuietMoves) {
    set_killers(0, A, B);
    const Move failed[] = {C, CAPTURE};
    // The best move is a promotion on C's squares, so only its type keeps it out of the score and
    // the killers. The two failed moves are passed with their count, 2.
    history_update(*thread, make_move(MOVE_PROMOTE_QUEEN, E2, E4), failed, 2, 0, 5);
    EXPECT_EQ(killers(0), std::make_pair(A, B));
    EXPECT_EQ(history_table.score[WHITE_PAWN][E2][E4], 0);
    EXPECT_EQ(history_table.tries[WHITE_PAWN][E2][E4], 2);  // C once; the capture not at all
    // Counters start at 1, so one failure gives 1 success in 2 tries, and 16384 * 1 / 2 = 8192.
    EXPECT_EQ(history_ratio(*thread, C), 8192);
}

TEST_F(History, ScoresRatiosAndHalving) {
    EXPECT_EQ(history_ratio(*thread, A), 16384);
    history_update(*thread, A, nullptr, 0, 0, 3);
    // The score grows by the square of the last argument: 3 gives 9, and the 20 further down gives
    // 400.
    EXPECT_EQ(history_table.score[WHITE_KNIGHT][G1][F3], 9);
    EXPECT_EQ(history_ratio(*thread, A), 16384);  // 2 successes in 2 tries

    // 16000 + 400 = 16400 goes over the limit, and the whole table is halved, not just this entry:
    // 16400 becomes 8200, and the black queen's 101 becomes 50, rounded down.
    history_table.score[WHITE_KNIGHT][G1][F3] = 16000;
    history_table.score[BLACK_QUEEN][D8][D1] = 101;
    history_update(*thread, A, nullptr, 0, 0, 20);
    EXPECT_EQ(history_table.score[WHITE_KNIGHT][G1][F3], 8200);
    EXPECT_EQ(history_table.score[BLACK_QUEEN][D8][D1], 50);
}

TEST_F(History, CountersHalveAtTheLimit) {
    history_table.tries[WHITE_KNIGHT][G1][F3] = 16383;
    history_table.successes[WHITE_KNIGHT][G1][F3] = 100;
    // A is only a failed move here, so its tries go from 16383 to 16384 and are halved to 8192.
    // Its successes are halved along with them, from 100 to 50, which keeps the ratio.
    history_update(*thread, B, &A, 1, 0, 1);
    EXPECT_EQ(history_table.tries[WHITE_KNIGHT][G1][F3], 8192);
    EXPECT_EQ(history_table.successes[WHITE_KNIGHT][G1][F3], 50);
}

// Several threads hammer the same few entries: every counter stays within
// 1..16383 and the ratio is always defined.
TEST_F(History, ConcurrentUpdatesKeepCountersInRange) {
#ifdef TORVANE_SANITIZED
    constexpr int ROUNDS = 20000;
#else
    constexpr int ROUNDS = 200000;
#endif
    constexpr int WORKERS = 4;
    std::vector<std::unique_ptr<SearchThread>> workers;
    for (int i = 0; i < WORKERS; ++i) {
        // Every worker updates through its own SearchThread, so the global history table is what
        // they compete for.
        workers.push_back(std::make_unique<SearchThread>());
        workers.back()->set_start();
    }
    std::vector<std::thread> running;
    for (int w = 0; w < WORKERS; ++w)
        running.emplace_back([&, w] {
            const Move failed[] = {A, B, C};
            for (int i = 0; i < ROUNDS; ++i) {
                // The ply is wrapped to stay inside the killer array, and the last argument runs
                // from 1 to 7. The best move alternates between A and B, with the workers out of
                // step.
                history_update(*workers[w], (i + w) % 3 == 0 ? A : B, failed, 3, i % MAX_PLY, 1 + i % 7);
                const int ratio = history_ratio(*workers[w], C);
                EXPECT_GE(ratio, 0);
            }
        });
    // The final counters are read only after all workers have finished.
    for (std::thread& t : running) t.join();

    for (const Move m : {A, B, C}) {
        const int piece = thread->board[move_from(m)];
        const int tries = history_table.tries[piece][move_from(m)][move_to(m)];
        const int successes = history_table.successes[piece][move_from(m)][move_to(m)];
        EXPECT_GE(tries, 1);
        EXPECT_LE(tries, 16383);
        EXPECT_GE(successes, 1);
        EXPECT_LE(successes, 16383);
    }
}

}  // namespace
