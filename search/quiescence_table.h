// Each search thread's private cache of quiescence results: one entry per
// index (key mod quiescence_table_size), no buckets, no generations, and every
// store overwrites. Private to its thread, so it needs no atomics.
#pragma once

#include <cstdint>

#include "board/types.h"
#include "search/search_thread.h"
#include "search/tt.h"

struct QuiescenceEntry {
    uint64_t key;
    uint8_t bound;
    int8_t depth;
    int16_t value;
    uint16_t move;
};

static_assert(sizeof(QuiescenceEntry) == 16);

struct QuiescenceTable {
    // The one entry a key can use.
    static QuiescenceEntry* entry(const SearchThread& thread, uint64_t key) {
        return thread.quiescence_table + quiescence_table_size.slot(key);
    }
    // The entry holding exactly this key, its value made relative to ply; null on a miss.
    static const QuiescenceEntry* probe(const SearchThread& thread, uint64_t key, int& value, int ply);
    static void store(SearchThread& thread, uint64_t key, int value, int depth, Bound bound, Move move, int ply);
};
