#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "search/tt.h"
#include "tests/unit/memory_helpers.h"
#include "uci/option_values.h"

namespace {

constexpr Move MOVE_A = make_move(MOVE_QUIET, E2, E4);

// The table's bucket start positions, as a signed number to count with.
int starts(const TranspositionTable& t) { return int(t.size.count()); }

// A one-megabyte table: 65532 bucket starts, 65536 entries.
struct TtTest : ::testing::Test {
    TranspositionTable tt;
    void SetUp() override { tt.resize(1); }

    // Keys that all start their bucket at entry `start`.
    uint64_t key_at(int start, int n) const { return uint64_t(start) + uint64_t(n + 1) * tt.size.count(); }

    TranspositionData data_of(int index) const { return tt_unpack(tt.entries[index].load_data()); }
    uint64_t key_of(int index) const { return tt.entries[index].load_check() ^ tt.entries[index].load_data(); }
};

TEST_F(TtTest, ResizeGivesClearedTableOfExpectedSize) {
    EXPECT_EQ(starts(tt), 65532);
    EXPECT_EQ(tt.free.load(), 65536);
    EXPECT_EQ(tt.generation.load(), 0);
    EXPECT_EQ(tt.hashfull(), 0);
    for (int i = 0; i < starts(tt) + TT_EXTRA_ENTRIES; ++i) {
        ASSERT_EQ(tt.entries[i].check, 0u);
        ASSERT_EQ(tt.entries[i].data, 0u);
    }
}

TEST_F(TtTest, StoreThenProbeReturnsEveryField) {
    struct Case {
        int depth;
        int value;
        Bound bound;
        Move move;
    };
    const Case cases[] = {
        {1, 0, BOUND_LOWER, MOVE_A},
        {127, -1234, BOUND_UPPER, make_move(MOVE_PROMOTE_QUEEN, A7, B8)},
        {9, 28999, BOUND_EXACT, 0},
        {2, -28999, BOUND_EXACT, make_move(MOVE_EN_PASSANT, E5, D6)},
    };
    tt.new_search();
    tt.new_search();
    int start = 100;
    for (const Case& c : cases) {
        const uint64_t key = key_at(start, 7);
        TranspositionEntry* bucket = nullptr;
        TranspositionData got{};
        EXPECT_FALSE(tt.probe(bucket, key, got, 0));
        EXPECT_EQ(bucket, tt.entries + start) << "a miss still names the bucket";
        tt.store(bucket, key, c.depth, c.value, c.bound, c.move, 0);
        ASSERT_TRUE(tt.probe(bucket, key, got, 0));
        EXPECT_EQ(got.depth, c.depth);
        EXPECT_EQ(got.value, c.value);
        EXPECT_EQ(got.bound, c.bound);
        EXPECT_EQ(got.move, c.move);
        EXPECT_EQ(got.generation, 2);
        EXPECT_EQ(tt.probe_move(bucket, key), c.move);
        EXPECT_FALSE(tt.probe(bucket, key ^ (uint64_t(1) << 40), got, 0)) << "other key";
        start += 10;
    }
}

TEST_F(TtTest, NegativeDepthNeverFillsAnEmptyEntry) {
    TranspositionEntry* bucket = tt.bucket(5);
    tt.store(bucket, 5, -1, 10, BOUND_LOWER, MOVE_A, 0);
    TranspositionData got{};
    EXPECT_FALSE(tt.probe(bucket, 5, got, 0));
}

TEST_F(TtTest, DepthBeyondEightBitsIsClampedNotWrapped) {
    TranspositionEntry* bucket = tt.bucket(9);
    tt.store(bucket, 9, 200, 10, BOUND_EXACT, MOVE_A, 0);
    TranspositionData got{};
    ASSERT_TRUE(tt.probe(bucket, 9, got, 0));
    EXPECT_EQ(got.depth, 127);
}

TEST_F(TtTest, MateScoresAreStoredRelativeToTheStoringNode) {
    struct Case {
        int value, store_ply, stored, probe_ply, probed;
    };
    const Case cases[] = {
        {29990, 5, 29995, 3, 29992},
        {-29995, 5, -30000, 2, -29998},
        {29000, 4, 29004, 4, 29000},    // 29000 counts as mate when storing
        {-29000, 4, -29004, 1, -29003},
        {28999, 6, 28999, 2, 28999},    // not a mate score
        {-28999, 6, -28999, 2, -28999},
        {100, 9, 100, 0, 100},
    };
    for (const Case& c : cases) {
        const uint64_t key = 0x123456789abcdef0ull ^ uint64_t(c.value);
        TranspositionEntry* bucket = tt.bucket(key);
        tt.store(bucket, key, 3, c.value, BOUND_EXACT, 0, c.store_ply);
        const TranspositionData raw = tt_unpack(tt.entries[bucket - tt.entries].load_data());
        EXPECT_EQ(raw.value, c.stored) << c.value;
        TranspositionData got{};
        ASSERT_TRUE(tt.probe(bucket, key, got, c.probe_ply));
        EXPECT_EQ(got.value, c.probed) << c.value;
    }
    // The probing rule alone: exactly +-29000 is left unchanged.
    EXPECT_EQ(value_from_table(29000, 7), 29000);
    EXPECT_EQ(value_from_table(-29000, 7), -29000);
    EXPECT_EQ(value_from_table(29001, 7), 28994);
}

// The bucket is filled slot by slot, some slots in the previous generation,
// then one more store picks its entry by the replacement rule.
TEST_F(TtTest, ReplacementRule) {
    struct Slot {
        bool filled;
        bool same_key;
        bool old_generation;
        int depth;
    };
    struct Case {
        const char* name;
        Slot slots[4];
        int new_depth;
        int expected;  // slot overwritten, -1 for none
    };
    const Slot EMPTY{false, false, false, 0};
    const Case cases[] = {
        {"all current and deeper: nothing stored", {{1, 0, 0, 5}, {1, 0, 0, 6}, {1, 0, 0, 7}, {1, 0, 0, 8}}, 4, -1},
        {"same key deeper ends the walk before an empty slot", {{1, 1, 0, 9}, EMPTY, EMPTY, EMPTY}, 4, -1},
        {"same key deeper after a candidate", {{1, 0, 1, 1}, {1, 1, 0, 9}, EMPTY, EMPTY}, 4, -1},
        {"same key not deeper is overwritten", {{1, 0, 0, 3}, {1, 1, 0, 4}, EMPTY, EMPTY}, 4, 1},
        {"first empty slot", {{1, 0, 0, 1}, {1, 0, 0, 2}, EMPTY, EMPTY}, 7, 2},
        {"shallowest current, first of equals", {{1, 0, 0, 5}, {1, 0, 0, 3}, {1, 0, 0, 7}, {1, 0, 0, 3}}, 4, 1},
        {"equal depth qualifies", {{1, 0, 0, 9}, {1, 0, 0, 9}, {1, 0, 0, 4}, {1, 0, 0, 9}}, 4, 2},
        {"older generation beats a shallower current", {{1, 0, 0, 1}, {1, 0, 1, 9}, {1, 0, 0, 9}, {1, 0, 0, 10}}, 5, 1},
        {"older deep entry is a candidate", {{1, 0, 0, 9}, {1, 0, 1, 12}, {1, 0, 0, 12}, {1, 0, 0, 13}}, 5, 1},
        {"shallower of two old entries", {{1, 0, 1, 6}, {1, 0, 1, 3}, {1, 0, 0, 9}, {1, 0, 0, 9}}, 5, 1},
        // With a candidate, a not-older entry replaces it when it is shallower,
        // even if the candidate is of an older generation.
        {"shallower current replaces an old candidate", {{1, 0, 1, 9}, {1, 0, 0, 2}, {1, 0, 0, 9}, {1, 0, 0, 9}}, 5, 1},
    };
    int case_number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tt.clear();
        tt.new_search();
        const int start = 1000 + 10 * case_number++;
        TranspositionEntry* bucket = tt.entries + start;
        const uint64_t new_key = key_at(start, 0);
        // Old-generation slots first, then a new generation for the others;
        // each fill lands in the first empty slot since earlier ones are deeper
        // or of other keys and the store walk stops at the first empty one.
        for (int pass = 0; pass < 2; ++pass) {
            for (int i = 0; i < 4; ++i) {
                const Slot& s = c.slots[i];
                if (!s.filled || s.old_generation != (pass == 0)) continue;
                const uint64_t key = s.same_key ? new_key : key_at(start, i + 1);
                bucket[i].write(key, tt_pack(MOVE_A, s.depth, BOUND_EXACT, tt.generation.load(), i));
                tt.mark_written();
            }
            if (pass == 0) tt.new_search();
        }
        const int free_before = tt.free.load();
        tt.store(bucket, new_key, c.new_depth, 77, BOUND_LOWER, make_move(MOVE_QUIET, D2, D4), 0);
        int written = -1;
        for (int i = 0; i < 4; ++i)
            if (key_of(start + i) == new_key && data_of(start + i).value == 77) written = i;
        EXPECT_EQ(written, c.expected);
        const bool fresh =
            c.expected >= 0 && (!c.slots[c.expected].filled || c.slots[c.expected].old_generation);
        EXPECT_EQ(free_before - tt.free.load(), fresh ? 1 : 0);
        for (int i = 0; i < 4; ++i) {
            if (i == written || !c.slots[i].filled) continue;
            EXPECT_EQ(data_of(start + i).value, i) << "slot " << i << " untouched";
        }
    }
}

TEST_F(TtTest, CanStore) {
    tt.new_search();
    TranspositionEntry* bucket = tt.entries + 40;
    EXPECT_TRUE(tt.can_store(bucket, 0)) << "empty entries count as depth 0";
    for (int i = 0; i < 4; ++i) bucket[i].write(key_at(40, i), tt_pack(0, 6 + i, BOUND_EXACT, 1, 0));
    tt.mark_written();
    EXPECT_FALSE(tt.can_store(bucket, 5));
    EXPECT_TRUE(tt.can_store(bucket, 6));
    tt.new_search();
    EXPECT_TRUE(tt.can_store(bucket, 1)) << "older generation";
}

TEST_F(TtTest, HashfullCountsWritesOfTheCurrentGeneration) {
    tt.new_search();
    EXPECT_EQ(tt.hashfull(), 0);  // 4 / 65536
    for (uint64_t k = 0; k < 6554; ++k) tt.store(tt.bucket(k * 10), k * 10, 1, 0, BOUND_EXACT, 0, 0);
    EXPECT_EQ(tt.hashfull(), 100);  // (4 + 6554) / 65536

    // A probe that meets an entry of an older generation rewrites it.
    tt.new_search();
    EXPECT_EQ(tt.hashfull(), 0);
    TranspositionData got{};
    TranspositionEntry* bucket = nullptr;
    for (uint64_t k = 0; k < 6554; ++k) {
        ASSERT_TRUE(tt.probe(bucket, k * 10, got, 0));
        EXPECT_EQ(got.generation, 1) << "the copy taken before the refresh";
    }
    EXPECT_EQ(tt.hashfull(), 100);
    ASSERT_TRUE(tt.probe(bucket, 10, got, 0));
    EXPECT_EQ(got.generation, 2);
    EXPECT_EQ(tt.hashfull(), 100) << "a current entry is not counted twice";

    // Every reachable entry written (the last bucket runs into the extra
    // entries): free ends below zero and the figure stops at 1000.
    tt.clear();
    tt.new_search();
    for (int s = 0; s < starts(tt); ++s) tt.store(tt.bucket(s), s, 1, 0, BOUND_EXACT, 0, 0);
    for (int n = 0; n < 3; ++n) tt.store(tt.entries + starts(tt) - 1, key_at(starts(tt) - 1, n), 1, 0, BOUND_EXACT, 0, 0);
    EXPECT_EQ(tt.free.load(), -3);
    EXPECT_EQ(tt.hashfull(), 1000);
    for (int n = 3; n < 20; ++n) tt.store(tt.entries + 7, key_at(7, n), 2, 0, BOUND_EXACT, 0, 0);
    EXPECT_EQ(tt.hashfull(), 1000);
    tt.clear();
    EXPECT_EQ(tt.hashfull(), 0);
}

TEST_F(TtTest, GenerationWrapKeepsEveryKeyIncludingTheExtraEntries) {
    tt.generation.store(MAX_GENERATION - 1);
    tt.new_search();
    EXPECT_EQ(tt.generation.load(), MAX_GENERATION);
    const int last = starts(tt) - 1;
    std::vector<uint64_t> keys = {3, 77};
    for (int i = 0; i < 4; ++i) keys.push_back(key_at(last, i));  // fills entries size-1 .. size+2
    for (uint64_t k : keys) tt.store(tt.bucket(k), k, 4, 55, BOUND_LOWER, MOVE_A, 0);
    for (int i = 0; i < 4; ++i) ASSERT_EQ(key_of(last + i), keys[2 + i]);

    tt.new_search();
    EXPECT_EQ(tt.generation.load(), 1);
    EXPECT_EQ(tt.free.load(), starts(tt));
    for (int i = 0; i < starts(tt) + TT_EXTRA_ENTRIES; ++i) ASSERT_EQ(data_of(i).generation, 0) << i;
    for (uint64_t k : keys) {
        TranspositionEntry* bucket = nullptr;
        TranspositionData got{};
        ASSERT_TRUE(tt.probe(bucket, k, got, 0)) << k;
        EXPECT_EQ(got.generation, 0);
        EXPECT_EQ(got.value, 55);
        EXPECT_EQ(got.move, MOVE_A);
    }
}

// Each word is written whole, so a reader can meet the check word of one
// store with the data word of another; such an entry must never match.
TEST_F(TtTest, EntryMixingTwoStoresIsAMiss) {
    const uint64_t key = 0x0123456789abcdefull;
    const uint64_t other = key ^ 0xffff000000000000ull;
    const uint64_t data1 = tt_pack(MOVE_A, 5, BOUND_EXACT, 0, 40);
    const uint64_t data2 = tt_pack(make_move(MOVE_QUIET, G1, F3), 9, BOUND_LOWER, 0, -12);
    struct Case {
        uint64_t check, data;
    };
    const Case cases[] = {
        {key ^ data1, data2},    // same key, two stores
        {other ^ data2, data1},  // two keys
    };
    for (const Case& c : cases) {
        tt.clear();
        TranspositionEntry* bucket = tt.bucket(key);
        bucket->check = c.check;
        bucket->data = c.data;
        tt.mark_written();
        TranspositionData got{};
        EXPECT_FALSE(tt.probe(bucket, key, got, 0));
        EXPECT_EQ(tt.probe_move(bucket, key), 0);
    }
}

// Clearing skips the zeroing while nothing has written to the table; every
// way an entry can change must still leave an all-zero table after a clear.
TEST_F(TtTest, ClearLeavesOnlyZeroWords) {
    auto all_zero = [&] {
        for (int i = 0; i < starts(tt) + TT_EXTRA_ENTRIES; ++i)
            if (tt.entries[i].check != 0 || tt.entries[i].data != 0) return false;
        return true;
    };
    struct Case {
        const char* name;
        void (*write)(TranspositionTable&);
    };
    const Case cases[] = {
        {"nothing written", [](TranspositionTable&) {}},
        {"a store", [](TranspositionTable& t) { t.store(t.bucket(12345), 12345, 3, 9, BOUND_EXACT, MOVE_A, 0); }},
        {"a store into the extra entries",
         [](TranspositionTable& t) {
             for (int n = 1; n <= 4; ++n) {
                 const uint64_t key = uint64_t(starts(t) - 1) + uint64_t(n) * uint64_t(starts(t));
                 t.store(t.entries + starts(t) - 1, key, 3, 9, BOUND_EXACT, MOVE_A, 0);
             }
         }},
        // An all-zero entry holds the key 0; probing it in a later generation
        // refreshes its generation, which writes a non-zero word.
        {"a probe refreshing the empty entry of key 0",
         [](TranspositionTable& t) {
             TranspositionEntry* bucket = nullptr;
             TranspositionData got{};
             EXPECT_TRUE(t.probe(bucket, 0, got, 0));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tt.clear();
        tt.clear();
        tt.new_search();
        c.write(tt);
        tt.clear();
        EXPECT_TRUE(all_zero());
        EXPECT_EQ(tt.generation.load(), 0);
        EXPECT_EQ(tt.free.load(), starts(tt) + TT_EXTRA_ENTRIES);
        EXPECT_EQ(tt.hashfull(), 0);
    }
    // A reallocated table starts clean whatever the old one held.
    tt.store(tt.bucket(77), 77, 3, 9, BOUND_EXACT, MOVE_A, 0);
    tt.resize(1);
    tt.clear();
    EXPECT_TRUE(all_zero());
}

// Whatever the page size, a reallocated table is all zeros, in memory before
// any search touches it, and works; several threads zero it (Threads 4).
TEST_F(TtTest, ReallocationOnEitherPageSizeGivesAResidentClearTable) {
    const int32_t saved_threads = option_threads;
    option_threads = 4;
    const uint64_t key = 0x5eed5eed5eed5eedull;
    for (PageSize pages : {PAGES_NORMAL, PAGES_LARGE, PAGES_NORMAL}) {
        SCOPED_TRACE(testing::Message() << "pages " << pages);
        tt.store(tt.bucket(key), key, 5, 17, BOUND_EXACT, MOVE_A, 0);
        tt.page_size = pages;
        tt.resize(9);
        ASSERT_EQ(starts(tt), 9 * 65536 - 4);
        const size_t bytes = size_t(starts(tt) + TT_EXTRA_ENTRIES) * sizeof(TranspositionEntry);
        EXPECT_EQ(resident_pages(tt.entries, bytes), pages_spanned(bytes));
        for (int i = 0; i < starts(tt) + TT_EXTRA_ENTRIES; ++i) ASSERT_EQ(key_of(i) | data_of(i).depth, 0u) << i;

        TranspositionEntry* bucket = nullptr;
        TranspositionData got{};
        EXPECT_FALSE(tt.probe(bucket, key, got, 0));
        tt.store(bucket, key, 5, 17, BOUND_EXACT, MOVE_A, 0);
        ASSERT_TRUE(tt.probe(bucket, key, got, 0));
        EXPECT_EQ(got.value, 17);
        tt.clear();
        EXPECT_FALSE(tt.probe(bucket, key, got, 0));
    }
    option_threads = saved_threads;
}

TEST_F(TtTest, ReleaseEmptiesTheTable) {
    tt.release();
    EXPECT_EQ(starts(tt), 0);
    EXPECT_EQ(tt.entries, nullptr);
    tt.resize(2);
    EXPECT_EQ(starts(tt), 2 * 65536 - 4);
}

TEST(TtDeathTest, FailedAllocationNamesTheTable) {
    EXPECT_EXIT(
        {
            TranspositionTable tt;
            tt.resize(1 << 30);
        },
        ::testing::ExitedWithCode(1), "transposition table");
}

}  // namespace
