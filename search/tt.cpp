/*
 * Looks up, replaces and ages the entries of the shared search table, and sets up and clears its
 * memory. A probe hands back the bucket it scanned, and the later store, can_store or probe_move
 * for that node works on the same pointer without hashing again. The generation, raised by
 * new_search, marks which entries the current search wrote or met; older ones are the first to be
 * given up. resize has to come before any probe, and it, clear, release and new_search must run
 * only while no search does.
 */
#include "search/tt.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/output.h"
#include "uci/option_values.h"

TranspositionTable transposition_table;

namespace {

// 1048576 / 16 = 65536 entries.
constexpr size_t ENTRIES_PER_MEGABYTE = (size_t(1) << 20) / sizeof(TranspositionEntry);

static_assert(sizeof(TranspositionEntry) == 16);

// Depth lives in 8 signed bits; a deeper value is kept at the limit instead of wrapping.
int clamp_depth(int depth) { return std::clamp(depth, int(INT8_MIN), int(INT8_MAX)); }

// The table is zeroed by as many threads as the search would use, so that a
// large table is ready in a few milliseconds.
int zero_workers() { return std::max(option_threads, 1); }

// All entries of a table with `size` bucket starts, the last bucket's tail included.
int32_t entry_count(SlotCount size) { return int32_t(size.count()) + TT_EXTRA_ENTRIES; }

}  // namespace

TranspositionTable::~TranspositionTable() { table_memory_unmap(memory); }

// The bucket is handed out on a miss too, because the caller stores its result there.
bool TranspositionTable::probe(TranspositionEntry*& bucket_out, uint64_t key, TranspositionData& out, int ply) {
    TranspositionEntry* first = bucket(key);
    bucket_out = first;
    for (TranspositionEntry* e = first; e < first + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        if ((e->load_check() ^ data) != key) continue;
        out = tt_unpack(data);
        const int current = generation.load(std::memory_order_relaxed);
        // A hit from an earlier search is moved to the current generation, so that replacement
        // treats it as fresh and hashfull counts it.
        if (tt_generation(data) < current) {
            mark_written();
            e->write(key, tt_with_generation(data, current));
            count_written();
        }
        // Mate distances are rebased to this node: 29990 stored at ply 4 is kept as 29994 and read
        // at ply 6 as 29988.
        out.value = int16_t(value_from_table(out.value, ply));
        return true;
    }
    return false;
}

void TranspositionTable::store(TranspositionEntry* bucket, uint64_t key, int depth, int value, Bound bound,
                               Move move, int ply) {
    // Clamped before the comparisons below, so they see the depth that will be packed; 130 becomes
    // 127, where plain truncation would read back as -126.
    depth = clamp_depth(depth);
    const int current = generation.load(std::memory_order_relaxed);
    TranspositionEntry* chosen = nullptr;
    uint64_t chosen_data = 0;
    for (TranspositionEntry* e = bucket; e < bucket + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        const int entry_depth = tt_depth(data);
        // Depth 0 counts as empty and ends the scan. An entry of the same key is replaced only by
        // an equal or deeper result, whatever its generation.
        if (entry_depth == 0 || (e->load_check() ^ data) == key) {
            if (depth < entry_depth) return;
            chosen = e;
            chosen_data = data;
            break;
        }
        const int entry_generation = tt_generation(data);
        // The first candidate must be older than this search or no deeper than the new result; a
        // later entry displaces it by being older or shallower. Storing depth 7 over current
        // entries of depths 9, 6, 8 and 3 passes over 9, takes 6, keeps it against 8 and ends on
        // 3.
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
    // All four entries are current and deeper, so the new result is dropped.
    if (chosen == nullptr) return;
    mark_written();
    // Overwriting an entry already counted in this generation must not lower the free count again.
    if (tt_depth(chosen_data) == 0 || tt_generation(chosen_data) < current)
        count_written();
    chosen->write(key, tt_pack(move, depth, bound, current, value_to_table(value, ply)));
}

// Tells whether a store at this depth could find room, without looking at the key; the search asks
// before paying for internal deepening.
bool TranspositionTable::can_store(const TranspositionEntry* bucket, int depth) const {
    const int current = generation.load(std::memory_order_relaxed);
    for (const TranspositionEntry* e = bucket; e < bucket + TT_BUCKET_SIZE; ++e) {
        const uint64_t data = e->load_data();
        if (tt_depth(data) <= depth || tt_generation(data) < current) return true;
    }
    return false;
}

// The move is the low 16 bits of the data word. 0 means either a miss or an entry without a move,
// and the entry's generation is left alone.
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
        for (int32_t i = 0; i < entry_count(size); ++i) {
            TranspositionEntry& e = entries[i];
            const uint64_t data = e.load_data();
            // The check word depends on the data, so the key is recovered first and both words are
            // rewritten.
            e.write(e.load_check() ^ data, tt_with_generation(data, 0));
        }
        generation.store(1, std::memory_order_relaxed);
    }
    free.store(int32_t(size.count()), std::memory_order_relaxed);
}

void TranspositionTable::clear() {
    // A table nothing has written to is still all zeros.
    if (written.load(std::memory_order_relaxed)) table_memory_zero(memory, zero_workers());
    written.store(false, std::memory_order_relaxed);
    generation.store(0, std::memory_order_relaxed);
    free.store(entry_count(size), std::memory_order_relaxed);
}

// Permille of entries used in this generation: 65536 entries with 49152 free give 250. The cap is
// needed because racing threads can count one entry twice.
int TranspositionTable::hashfull() const {
    const int32_t total = entry_count(size);
    if (size.count() == 0) return 0;
    const float used = float(total - free.load(std::memory_order_relaxed)) / float(total);
    return std::min(int(used * 1000.0f), 1000);
}

void TranspositionTable::resize(int megabytes) {
    release();
    const size_t count = size_t(megabytes) * ENTRIES_PER_MEGABYTE;
    // Entry indices are 32-bit signed, so 32767 MB is the largest size that passes.
    if (megabytes <= 0 || count > size_t(INT32_MAX)) {
        err_line("Can not allocate the transposition table!");
        std::exit(1);
    }
    // Fresh pages are zero, but every one is written now so that no search
    // ever waits for the kernel to fault a page of the table in.
    memory = table_memory_map(count * sizeof(TranspositionEntry), page_size, "transposition");
    table_memory_touch(memory, zero_workers());
    entries = static_cast<TranspositionEntry*>(memory.base);
    // The last four entries are no bucket starts: 16 MB holds 1048576 entries and 1048572 starts.
    size = SlotCount(uint32_t(count) - TT_EXTRA_ENTRIES);
    written.store(false, std::memory_order_relaxed);
    generation.store(0, std::memory_order_relaxed);
    free.store(entry_count(size), std::memory_order_relaxed);
}

void TranspositionTable::release() {
    table_memory_unmap(memory);
    entries = nullptr;
    size = SlotCount();
}
