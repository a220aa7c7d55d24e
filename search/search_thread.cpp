#include "search/search_thread.h"

#include <ctime>

#include "eval/material.h"
#include "eval/pawns.h"
#include "search/quiescence_table.h"
#include "search/table_memory.h"
#include "uci/option_values.h"

// Entry sizes of the three per-thread tables; the entry counts follow from them.
constexpr uint32_t MATERIAL_ENTRY_BYTES = 24;
constexpr uint32_t PAWN_ENTRY_BYTES = 32;
constexpr uint32_t QUIESCENCE_ENTRY_BYTES = 16;
constexpr uint32_t MEGABYTE = 1048576;
// A thread's tables fit the address-translation cache on normal pages, and
// large pages measured no faster while rounding every block up to 4 MB.
constexpr PageSize THREAD_TABLE_PAGES = PAGES_NORMAL;

static_assert(sizeof(MaterialEntry) == MATERIAL_ENTRY_BYTES);
static_assert(sizeof(PawnEntry) == PAWN_ENTRY_BYTES);
static_assert(sizeof(QuiescenceEntry) == QUIESCENCE_ENTRY_BYTES);

SlotCount material_table_size;
SlotCount pawn_table_size;
SlotCount quiescence_table_size;

namespace {

// Spin-loop iterations between two clock readings.
constexpr int32_t SPIN_CLOCK_EVERY = 64;

int64_t clock_ns() {
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// Tells the core it is in a wait loop (the pause instruction): the loop runs
// cheaper and ends without a pipeline flush when the flag changes.
inline void cpu_relax() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

// The engine builds search threads only for its pool, all with the same
// counts, so a count is written only when it changes: building a thread never
// rewrites words that other threads read (the options that change a count
// rebuild the pool, never under a search).
void set_count(SlotCount& slots, uint32_t count) {
    if (slots.count() != count) slots = SlotCount(count);
}

}  // namespace

void ThreadSignal::init() {
    raised.store(0, std::memory_order_relaxed);
    pthread_cond_init(&cond, nullptr);
    pthread_mutex_init(&lock, nullptr);
}

void ThreadSignal::destroy() {
    pthread_cond_destroy(&cond);
    pthread_mutex_destroy(&lock);
}

void ThreadSignal::raise() {
    pthread_mutex_lock(&lock);
    raised.store(1, std::memory_order_relaxed);
    pthread_cond_signal(&cond);
    pthread_mutex_unlock(&lock);
}

void ThreadSignal::wait() {
    pthread_mutex_lock(&lock);
    while (raised.load(std::memory_order_relaxed) == 0) pthread_cond_wait(&cond, &lock);
    raised.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&lock);
}

void ThreadSignal::wait_spinning(int64_t spin_ns) {
    const int64_t until = clock_ns() + spin_ns;
    for (int32_t n = 1; raised.load(std::memory_order_relaxed) == 0; ++n) {
        cpu_relax();
        if (n % SPIN_CLOCK_EVERY == 0 && clock_ns() > until) break;
    }
    // Taking the lock orders whatever the raiser wrote before the signal.
    wait();
}

void ThreadSignal::lower() {
    pthread_mutex_lock(&lock);
    raised.store(0, std::memory_order_relaxed);
    pthread_mutex_unlock(&lock);
}

SearchThread::SearchThread() {
    set_count(material_table_size, static_cast<uint32_t>(option_material_hash) * MEGABYTE / MATERIAL_ENTRY_BYTES);
    set_count(pawn_table_size, static_cast<uint32_t>(option_pawn_hash) * MEGABYTE / PAWN_ENTRY_BYTES);
    set_count(quiescence_table_size,
              static_cast<uint32_t>(option_quiescence_hash) * MEGABYTE / QUIESCENCE_ENTRY_BYTES);

    // The three tables share one block: the quiescence table, then the pawn
    // table, then the material table, each at a multiple of its entry size.
    const size_t quiescence_bytes = size_t(quiescence_table_size.count()) * QUIESCENCE_ENTRY_BYTES;
    const size_t pawn_bytes = size_t(pawn_table_size.count()) * PAWN_ENTRY_BYTES;
    const size_t material_bytes = size_t(material_table_size.count()) * MATERIAL_ENTRY_BYTES;
    tables = table_memory_map(quiescence_bytes + pawn_bytes + material_bytes, THREAD_TABLE_PAGES, "search thread");
    char* block = static_cast<char*>(tables.base);
    quiescence_table = reinterpret_cast<QuiescenceEntry*>(block);
    pawn_table = reinterpret_cast<PawnEntry*>(block + quiescence_bytes);
    material_table = reinterpret_cast<MaterialEntry*>(block + quiescence_bytes + pawn_bytes);

    go.init();
    done.init();
    clear_killers();
}

SearchThread::~SearchThread() {
    table_memory_unmap(tables);
    go.destroy();
    done.destroy();
}

void SearchThread::clear_killers() {
    for (auto& ply_killers : killers)
        for (auto& killer : ply_killers) killer.store(0, std::memory_order_relaxed);
}

void SearchThread::fault_in_tables() { table_memory_touch(tables, 1); }
