#include "search/tt.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "board/output.h"

TranspositionTable transposition_table;

namespace {

constexpr size_t ENTRIES_PER_MEGABYTE = (size_t(1) << 20) / sizeof(TranspositionEntry);

static_assert(sizeof(TranspositionEntry) == 16);

// Depth lives in 8 signed bits; a deeper value is kept at the limit instead of wrapping.
int clamp_depth(int depth) { return std::clamp(depth, int(INT8_MIN), int(INT8_MAX)); }

}  // namespace

TranspositionTable::~TranspositionTable() { std::free(entries); }

bool TranspositionTable::probe(TranspositionEntry*& bucket_out, uint64_t key, TranspositionData& out, int ply) {
    TranspositionEntry* first = bucket(key);
    bucket_out = first;
    for (TranspositionEntry* e = first; e < first + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        if ((e->load_check() ^ data) != key) continue;
        out = tt_unpack(data);
        const int current = generation.load(std::memory_order_relaxed);
        if (tt_generation(data) < current) {
            mark_written();
            e->write(key, tt_with_generation(data, current));
            free.fetch_sub(1, std::memory_order_relaxed);
        }
        out.value = int16_t(value_from_table(out.value, ply));
        return true;
    }
    return false;
}

void TranspositionTable::store(TranspositionEntry* bucket, uint64_t key, int depth, int value, Bound bound,
                               Move move, int ply) {
    depth = clamp_depth(depth);
    const int current = generation.load(std::memory_order_relaxed);
    TranspositionEntry* chosen = nullptr;
    uint64_t chosen_data = 0;
    for (TranspositionEntry* e = bucket; e < bucket + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        const int entry_depth = tt_depth(data);
        if (entry_depth == 0 || (e->load_check() ^ data) == key) {
            if (depth < entry_depth) return;
            chosen = e;
            chosen_data = data;
            break;
        }
        const int entry_generation = tt_generation(data);
        const bool better = chosen == nullptr
                                ? entry_generation < current || entry_depth <= depth
                                : entry_generation < tt_generation(chosen_data) ||
                                      (entry_generation >= tt_generation(chosen_data) &&
                                       entry_depth < tt_depth(chosen_data));
        if (better) {
            chosen = e;
            chosen_data = data;
        }
    }
    if (chosen == nullptr) return;
    mark_written();
    if (tt_depth(chosen_data) == 0 || tt_generation(chosen_data) < current)
        free.fetch_sub(1, std::memory_order_relaxed);
    chosen->write(key, tt_pack(move, depth, bound, current, value_to_table(value, ply)));
}

bool TranspositionTable::can_store(const TranspositionEntry* bucket, int depth) const {
    const int current = generation.load(std::memory_order_relaxed);
    for (const TranspositionEntry* e = bucket; e < bucket + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        if (tt_depth(data) <= depth || tt_generation(data) < current) return true;
    }
    return false;
}

Move TranspositionTable::probe_move(const TranspositionEntry* bucket, uint64_t key) const {
    for (const TranspositionEntry* e = bucket; e < bucket + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        if ((e->load_check() ^ data) == key) return uint16_t(data);
    }
    return 0;
}

void TranspositionTable::new_search() {
    const int current = generation.load(std::memory_order_relaxed);
    if (current < MAX_GENERATION) {
        generation.store(current + 1, std::memory_order_relaxed);
    } else {
        // Wrap: every entry, the extra ones included, becomes older than generation 1
        // and keeps its key.
        for (int32_t i = 0; i < size + TT_EXTRA_ENTRIES; ++i) {
            TranspositionEntry& e = entries[i];
            const uint64_t data = e.load_data();
            e.write(e.load_check() ^ data, tt_with_generation(data, 0));
        }
        generation.store(1, std::memory_order_relaxed);
    }
    free.store(size, std::memory_order_relaxed);
}

void TranspositionTable::clear() {
    // A table nothing has written to is still all zeros: zeroing it again would
    // only fault in every page of a freshly allocated block.
    if (entries != nullptr && written.load(std::memory_order_relaxed))
        std::memset(static_cast<void*>(entries), 0, (size_t(size) + TT_EXTRA_ENTRIES) * sizeof(TranspositionEntry));
    written.store(false, std::memory_order_relaxed);
    generation.store(0, std::memory_order_relaxed);
    free.store(size + TT_EXTRA_ENTRIES, std::memory_order_relaxed);
}

int TranspositionTable::hashfull() const {
    const int32_t total = size + TT_EXTRA_ENTRIES;
    if (size <= 0) return 0;
    const float used = float(total - free.load(std::memory_order_relaxed)) / float(total);
    return std::min(int(used * 1000.0f), 1000);
}

void TranspositionTable::resize(int megabytes) {
    release();
    const size_t count = size_t(megabytes) * ENTRIES_PER_MEGABYTE;
    // calloc hands back zeroed pages: the table is clear as allocated.
    void* block = (megabytes > 0 && count <= size_t(INT32_MAX)) ? std::calloc(count, sizeof(TranspositionEntry)) : nullptr;
    if (block == nullptr) {
        err_line("Can not allocate the transposition table!");
        std::exit(1);
    }
    entries = static_cast<TranspositionEntry*>(block);
    size = int32_t(count) - TT_EXTRA_ENTRIES;
    written.store(false, std::memory_order_relaxed);
    generation.store(0, std::memory_order_relaxed);
    free.store(size + TT_EXTRA_ENTRIES, std::memory_order_relaxed);
}

void TranspositionTable::release() {
    std::free(entries);
    entries = nullptr;
    size = 0;
}
