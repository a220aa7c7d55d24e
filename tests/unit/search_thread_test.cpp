/*
 * Checks what a search thread owns and how threads wake each other: its hash tables, its killer
 * moves, the signal it waits on and its quiescence entries. The constructor sizes the tables from
 * the options, so these must be set before a SearchThread is made. Copying a position into a
 * thread replaces only the position, while killers and tables stay with the thread. Quiescence
 * entries are stored and probed through the thread that holds them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

#include "search/quiescence_table.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "tests/unit/memory_helpers.h"
#include "uci/option_values.h"

namespace {

struct TableOptions {
    int32_t material, pawn, quiescence;
    // The initialisers save the old values before the body writes the new ones. Declare this ahead
    // of the thread, so that the options are in place when its constructor runs.
    TableOptions(int32_t m, int32_t p, int32_t q)
        : material(option_material_hash), pawn(option_pawn_hash), quiescence(option_quiescence_hash) {
        option_material_hash = m;
        option_pawn_hash = p;
        option_quiescence_hash = q;
    }
    ~TableOptions() {
        option_material_hash = material;
        option_pawn_hash = pawn;
        option_quiescence_hash = quiescence;
    }
};

TEST(SearchThreadTest, TableCountsFollowTheOptionsAndStartZeroed) {
    struct Case {
        int32_t megabytes;
        uint32_t material, pawn, quiescence;
    };
    // One megabyte is 1,048,576 bytes: divided by 24, 32 and 16 bytes an entry it gives 43690
    // (rounded down), 32768 and 65536.
    const Case cases[] = {{1, 43690, 32768, 65536}, {4, 174762, 131072, 262144}};
    for (const Case& c : cases) {
        TableOptions options(c.megabytes, c.megabytes, c.megabytes);
        SearchThread thread;
        EXPECT_EQ(material_table_size.count(), c.material);
        EXPECT_EQ(pawn_table_size.count(), c.pawn);
        EXPECT_EQ(quiescence_table_size.count(), c.quiescence);
        EXPECT_TRUE(all_zero(thread.material_table, size_t(c.material) * 24));
        EXPECT_TRUE(all_zero(thread.pawn_table, size_t(c.pawn) * 32));
        EXPECT_TRUE(all_zero(thread.quiescence_table, size_t(c.quiescence) * 16));
        for (const auto& pair : thread.killers) {
            EXPECT_EQ(pair[0].load(), 0);
            EXPECT_EQ(pair[1].load(), 0);
        }
    }
}

// A pool thread faults its three tables in before it first reports idle, so
// no search waits on a page fault; a thread object outside the pool never
// touches its tables.
TEST(SearchThreadTest, PoolTablesAreInMemoryAndOthersStayLazy) {
    const int32_t saved_threads = option_threads;
    SearchThread outside;
    EXPECT_EQ(resident_pages(outside.tables.base, outside.tables.bytes), 0u);

    option_threads = 3;
    threads_create();
    for (int i = 0; i < thread_count; ++i) {
        const SearchThread& thread = *threads[i];
        const size_t bytes = size_t(quiescence_table_size.count()) * 16 + size_t(pawn_table_size.count()) * 32 +
                             size_t(material_table_size.count()) * 24;
        EXPECT_EQ(thread.tables.bytes, bytes);
        // No wait comes between creation and this check, so the pages must be in memory by the
        // time threads_create returns.
        EXPECT_EQ(resident_pages(thread.tables.base, bytes), pages_spanned(bytes)) << "thread " << i;
        // This has to follow the residency check, because reading the tables would itself fault
        // the pages in.
        EXPECT_TRUE(all_zero(thread.tables.base, bytes));
    }
    threads_destroy();
    option_threads = saved_threads;
}

TEST(SearchThreadTest, CopyingAPositionLeavesKillersAndTablesAlone) {
    SearchThread thread;
    thread.set_start();
    thread.killers[3][0].store(make_move(MOVE_QUIET, G1, F3));
    thread.killers[3][1].store(make_move(MOVE_QUIET, B1, C3));
    QuiescenceTable::store(thread, 0x1234, 55, 0, BOUND_EXACT, 0, 0);
    const auto* material = thread.material_table;
    const auto* pawn = thread.pawn_table;
    const auto* quiescence = thread.quiescence_table;

    Position other;
    other.set_fen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    thread.copy_from(other);

    EXPECT_EQ(thread.killers[3][0].load(), make_move(MOVE_QUIET, G1, F3));
    EXPECT_EQ(thread.killers[3][1].load(), make_move(MOVE_QUIET, B1, C3));
    EXPECT_EQ(thread.material_table, material);
    EXPECT_EQ(thread.pawn_table, pawn);
    EXPECT_EQ(thread.quiescence_table, quiescence);
    int value = 0;
    // Equal pointers alone would not show that the contents survived, so the stored entry is
    // looked up as well.
    EXPECT_NE(QuiescenceTable::probe(thread, 0x1234, value, 0), nullptr);
    // The state pointer must lead into the thread's own array; one copied from other would dangle
    // once that position is gone.
    EXPECT_EQ(thread.state, &thread.states[thread.ply]);
    // The king and the rook of the new position show that the copy did take place.
    EXPECT_EQ(thread.counts[WHITE_PIECES], 2);
}

TEST(SearchThreadTest, SignalIsConsumedByOneWait) {
    ThreadSignal signal;
    signal.init();
    // A signal raised before the wait is remembered, so one thread can do both without blocking.
    signal.raise();
    signal.wait();  // returns at once
    EXPECT_EQ(signal.raised, 0);
    signal.raise();
    signal.lower();
    EXPECT_EQ(signal.raised, 0);
    signal.destroy();
}

// A spinning wait returns only once the signal is raised, whether it comes
// while the waiter still spins or after it has gone to sleep, and consumes it.
TEST(SearchThreadTest, SpinningWaitTakesTheSignalEarlyOrLate) {
    // The raise comes after about 20 ms: a spin of 1000 ns is long over by then, while one of a
    // second is still running.
    for (int64_t spin_ns : {int64_t(1000), int64_t(1000) * 1000 * 1000}) {
        ThreadSignal signal;
        signal.init();
        std::atomic<bool> handed{false};
        std::thread raiser([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Set before the raise, so a waiter that returns too early finds it still false.
            handed.store(true, std::memory_order_relaxed);
            signal.raise();
        });
        signal.wait_spinning(spin_ns);
        EXPECT_TRUE(handed.load(std::memory_order_relaxed)) << spin_ns;
        EXPECT_EQ(signal.raised, 0);
        // The raiser may still be inside raise when the waiter returns, so it is joined before the
        // signal is destroyed.
        raiser.join();
        signal.destroy();
    }
}

TEST(QuiescenceTableTest, StoreProbeAndOverwrite) {
    SearchThread thread;
    const uint64_t key = 0x00000001deadbeefull;
    QuiescenceTable::store(thread, key, 29990, 1, BOUND_STAND_PAT, make_move(MOVE_CAPTURE, D4, E5), 5);
    int value = 0;
    const QuiescenceEntry* e = QuiescenceTable::probe(thread, key, value, 3);
    ASSERT_NE(e, nullptr);
    // The last argument of store shifts a mate score: 29990 + 5 = 29995 is kept, and a probe with
    // 3 returns 29995 - 3 = 29992.
    EXPECT_EQ(e->value, 29995);
    EXPECT_EQ(value, 29992);
    EXPECT_EQ(e->bound, BOUND_STAND_PAT);
    EXPECT_EQ(e->depth, 1);
    EXPECT_EQ(e->move, make_move(MOVE_CAPTURE, D4, E5));

    // Same index, differing only in the high 32 bits: a miss that writes nothing.
    const uint64_t high = key ^ (uint64_t(quiescence_table_size.count()) << 32);
    // An arbitrary marker, which shows that a miss leaves the caller's value alone.
    value = 123;
    EXPECT_EQ(QuiescenceTable::probe(thread, high, value, 0), nullptr);
    EXPECT_EQ(value, 123);

    // Any store overwrites its index, whatever it held.
    QuiescenceTable::store(thread, high, -29995, -2, BOUND_UPPER, 0, 5);
    EXPECT_EQ(QuiescenceTable::probe(thread, key, value, 0), nullptr);
    e = QuiescenceTable::probe(thread, high, value, 2);
    ASSERT_NE(e, nullptr);
    // Negative mate scores shift the other way: -29995 - 5 = -30000 is kept, and probing with 2
    // gives -29998.
    EXPECT_EQ(value, -29998);
    EXPECT_EQ(e->depth, -2);
}

}  // namespace
