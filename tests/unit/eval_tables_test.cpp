// The material and pawn tables are caches: the score of a position must not
// depend on their sizes or on what earlier evaluations left in them.
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "search/search_thread.h"
#include "tests/unit/eval_corpus.h"

namespace {

using namespace eval_test;

// Restores the global entry counts however a test leaves them.
struct TableSizes {
    SlotCount material = material_table_size, pawn = pawn_table_size;
    ~TableSizes() {
        material_table_size = material;
        pawn_table_size = pawn;
    }
};

std::vector<int> scores_of(const std::vector<std::string>& fens, SearchThread& thread) {
    std::vector<int> scores;
    for (const std::string& fen : fens) scores.push_back(evaluate(*from_fen(fen), thread));
    return scores;
}

TEST(EvalTables, ScoreIgnoresTableSizeAndContents) {
    TableSizes saved;
    const std::vector<std::string>& fens = corpus_fens();
    SearchThread fresh;
    const std::vector<int> expected = scores_of(fens, fresh);

    // Smaller counts than allocated keep every index in range; with one slot
    // every probe replaces what another position left there.
    SearchThread reused;
    const uint32_t sizes[][2] = {{1, 1}, {7, 3}, {4099, 1021}};
    for (const auto& size : sizes) {
        material_table_size = SlotCount(size[0]);
        pawn_table_size = SlotCount(size[1]);
        EXPECT_EQ(scores_of(fens, reused), expected) << size[0] << " / " << size[1];
        // The same positions again, now mostly found in the tables.
        EXPECT_EQ(scores_of(fens, reused), expected) << size[0] << " / " << size[1];
    }
}

TEST(EvalTables, ScoreIgnoresGarbageEntries) {
    TableSizes saved;
    SearchThread thread;
    material_table_size = pawn_table_size = SlotCount(64);
    std::mt19937_64 rng(7);
    auto scramble = [&](void* table, size_t bytes) {
        auto* p = static_cast<unsigned char*>(table);
        for (size_t i = 0; i < bytes; ++i) p[i] = static_cast<unsigned char>(rng());
    };
    scramble(thread.material_table, 64 * sizeof(MaterialEntry));
    scramble(thread.pawn_table, 64 * sizeof(PawnEntry));

    SearchThread fresh;
    for (const std::string& fen : fixture_fens()) {
        auto pos = from_fen(fen);
        EXPECT_EQ(evaluate(*pos, thread), evaluate(*pos, fresh)) << fen;
    }
}

TEST(EvalTables, ThreadPositionPlaysNoPart) {
    // As the developer command uses it: one position scored with another
    // thread's tables, whatever that thread holds.
    SearchThread thread;
    auto other = from_fen("8/8/8/4k3/8/8/3Q4/4K3 w - -");
    thread.copy_from(*other);
    for (const std::string& fen : fixture_fens()) {
        auto pos = from_fen(fen);
        SearchThread own;
        own.copy_from(*pos);
        EXPECT_EQ(evaluate(*pos, thread), evaluate(own, own)) << fen;
    }
}

TEST(EvalTables, BothScalesZeroSkipsThePawnTable) {
    TableSizes saved;
    SearchThread thread;
    pawn_table_size = SlotCount(1);
    // Knight against bishop passes the small-ending recognisers with both
    // factors 0; its pawn key 0 would probe slot 0.
    auto pos = from_fen("4k3/8/8/3b4/8/8/3N4/4K3 w - -");
    PawnEntry marker{};
    marker.key = 0x1234567890ABCDEFULL;
    marker.mg = 77;
    std::memcpy(thread.pawn_table, &marker, sizeof marker);
    EXPECT_EQ(evaluate(*pos, thread), 0);
    EXPECT_EQ(thread.pawn_table[0].key, marker.key);
    EXPECT_EQ(thread.pawn_table[0].mg, 77);
}

TEST(EvalTables, AllZeroPawnEntryServesPositionsWithoutPawns) {
    SearchThread thread;
    auto pos = from_fen("4k3/8/8/8/8/8/8/R2QK3 w - -");
    ASSERT_EQ(pos->state->pawn_key, 0u);
    const PawnEntry& entry = pawn_probe(*pos, thread.pawn_table, pawn_table_size);
    EXPECT_EQ(&entry, &thread.pawn_table[0]);
    EXPECT_EQ(entry.mg, 0);
    EXPECT_EQ(entry.eg, 0);
    EXPECT_EQ(entry.passed[WHITE] | entry.passed[BLACK], 0u);
}

}  // namespace
