// The transposition table: one lockless table shared by all search threads.
// An entry is two 64-bit words, a check word and a data word, with
// check = key XOR data. Each word is read and written whole (relaxed atomics),
// so a reader that meets an entry half overwritten by another thread sees a
// check word that does not fit the data word and takes the entry as a miss.
// Keys start a bucket of four consecutive entries at key mod size; buckets
// overlap, and four extra entries let the last one run past the end. The
// entries live on large pages where the kernel allows, every page faulted in
// when the table is allocated, so a probe neither walks a long chain of page
// tables nor waits for the kernel (search/table_memory.h).
#pragma once

#include <atomic>
#include <bit>
#include <cstdint>

#include "board/slot_count.h"
#include "board/types.h"
#include "search/table_memory.h"

static_assert(std::endian::native == std::endian::little,
              "entry words are laid out as check_lo, check_hi, data_lo, data_hi");

constexpr int MATE_SCORE = 30000;
constexpr int MATE_BOUND = 29000;

enum Bound : uint8_t { BOUND_LOWER = 0, BOUND_UPPER = 1, BOUND_EXACT = 2, BOUND_STAND_PAT = 3 };

// A score within these bounds is no mate score; a window whose beta lies
// within them holds none, and the search prunes it.
constexpr bool is_no_mate_score(int value) { return -MATE_BOUND <= value && value <= MATE_BOUND; }

// Mate scores are kept counted from the storing node, not from the root.
constexpr int value_to_table(int value, int ply) {
    return value >= MATE_BOUND ? value + ply : value <= -MATE_BOUND ? value - ply : value;
}
constexpr int value_from_table(int value, int ply) {
    return value > MATE_BOUND ? value - ply : value < -MATE_BOUND ? value + ply : value;
}

constexpr int TT_BUCKET_SIZE = 4;
constexpr int32_t MAX_GENERATION = 0x7fff;
constexpr int TT_EXTRA_ENTRIES = 4;

// The data half of an entry as a probe hands it out.
struct TranspositionData {
    uint16_t move;
    int8_t depth;
    uint8_t bound;
    int16_t generation;
    int16_t value;
};

// Data word: bits 0-15 move, 16-23 depth, 24-31 bound, 32-47 generation,
// 48-63 value. The check word is the key XOR the data word.
struct TranspositionEntry {
    uint64_t check;
    uint64_t data;

    uint64_t load_check() const { return std::atomic_ref<const uint64_t>(check).load(std::memory_order_relaxed); }
    uint64_t load_data() const { return std::atomic_ref<const uint64_t>(data).load(std::memory_order_relaxed); }
    void write(uint64_t key, uint64_t data_word) {
        std::atomic_ref<uint64_t>(data).store(data_word, std::memory_order_relaxed);
        std::atomic_ref<uint64_t>(check).store(key ^ data_word, std::memory_order_relaxed);
    }
};

constexpr uint64_t tt_pack(Move move, int depth, Bound bound, int generation, int value) {
    return uint64_t(uint16_t(move)) | uint64_t(uint8_t(depth)) << 16 | uint64_t(uint8_t(bound)) << 24 |
           uint64_t(uint16_t(generation)) << 32 | uint64_t(uint16_t(value)) << 48;
}
constexpr TranspositionData tt_unpack(uint64_t data) {
    return {uint16_t(data), int8_t(data >> 16), uint8_t(data >> 24), int16_t(data >> 32), int16_t(data >> 48)};
}
constexpr int tt_depth(uint64_t data) { return int8_t(data >> 16); }
constexpr int tt_generation(uint64_t data) { return int16_t(data >> 32); }
constexpr uint64_t tt_with_generation(uint64_t data, int generation) {
    return (data & ~(uint64_t(0xffff) << 32)) | uint64_t(uint16_t(generation)) << 32;
}

struct TranspositionTable {
    // Read by every probe and store, written only while no search runs.
    SlotCount size;  // bucket start positions
    std::atomic<int32_t> generation{0};
    TranspositionEntry* entries = nullptr;  // size + 4 entries
    // Set once anything may have been written since the table was allocated or
    // last cleared; lets clear skip zeroing a table that is still all zeros.
    std::atomic<bool> written{false};
    TableMemory memory;
    // Pages the next resize asks for; large pages unless a test wants otherwise.
    PageSize page_size = PAGES_LARGE;
    // Entries not yet written this generation, counted down by every thread
    // without a lock (an estimate under several threads). It has a line of its
    // own, so the searches' writes to it never evict the fields above.
    alignas(64) std::atomic<int32_t> free{0};

    TranspositionTable() = default;
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;
    ~TranspositionTable();

    TranspositionEntry* bucket(uint64_t key) const { return entries + size.slot(key); }

    bool probe(TranspositionEntry*& bucket_out, uint64_t key, TranspositionData& out, int ply);
    void store(TranspositionEntry* bucket, uint64_t key, int depth, int value, Bound bound, Move move, int ply);
    bool can_store(const TranspositionEntry* bucket, int depth) const;
    Move probe_move(const TranspositionEntry* bucket, uint64_t key) const;
    void new_search();
    void clear();
    int hashfull() const;
    void resize(int megabytes);
    // Read-then-set, so the many stores of a search do not keep writing a shared line.
    void mark_written() {
        if (!written.load(std::memory_order_relaxed)) written.store(true, std::memory_order_relaxed);
    }
    // A plain load and store, not a locked decrement: a lost count only blurs
    // the estimate, and one thread alone counts exactly.
    void count_written() { free.store(free.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed); }
    void release();
};

extern TranspositionTable transposition_table;
