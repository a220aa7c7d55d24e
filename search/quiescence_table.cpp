/*
 * Reads and overwrites a thread's single slot per key, converting values between node-relative and
 * stored form with ply on both paths.
 */
#include "search/quiescence_table.h"

#include <algorithm>
#include <climits>

const QuiescenceEntry* QuiescenceTable::probe(const SearchThread& thread, uint64_t key, int& value, int ply) {
    const QuiescenceEntry* e = entry(thread, key);
    if (e->key != key) return nullptr;
    value = value_from_table(e->value, ply);
    return e;
}

void QuiescenceTable::store(SearchThread& thread, uint64_t key, int value, int depth, Bound bound, Move move,
                            int ply) {
    QuiescenceEntry* e = entry(thread, key);
    e->key = key;
    e->bound = bound;
    // Without the clamp a depth of -129 would wrap to 127 and no longer look like a late ply.
    e->depth = int8_t(std::clamp(depth, int(INT8_MIN), int(INT8_MAX)));
    e->value = int16_t(value_to_table(value, ply));
    e->move = uint16_t(move);
}
