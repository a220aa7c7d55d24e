#include "search/search_thread.h"

#include <sys/mman.h>

#include <string>
#include <cstdlib>

#include "board/output.h"
#include "eval/material.h"
#include "eval/pawns.h"
#include "search/quiescence_table.h"
#include "uci/option_values.h"

// Entry sizes of the three per-thread tables; the entry counts follow from them.
constexpr uint32_t MATERIAL_ENTRY_BYTES = 24;
constexpr uint32_t PAWN_ENTRY_BYTES = 32;
constexpr uint32_t QUIESCENCE_ENTRY_BYTES = 16;
constexpr uint32_t MEGABYTE = 1048576;

static_assert(sizeof(MaterialEntry) == MATERIAL_ENTRY_BYTES);
static_assert(sizeof(PawnEntry) == PAWN_ENTRY_BYTES);
static_assert(sizeof(QuiescenceEntry) == QUIESCENCE_ENTRY_BYTES);

uint32_t material_table_size = 0;
uint32_t pawn_table_size = 0;
uint32_t quiescence_table_size = 0;

namespace {

// Each table is its own anonymous mapping: fresh zero pages, faulted in only
// when touched, so a scratch thread object that never probes costs a few
// system calls. (The C heap would reuse freed blocks and zero them by hand.)
void* allocate_zeroed(size_t bytes, const char* name) {
    void* table = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (table == MAP_FAILED) {
        err_line(std::string("Can not allocate the ") + name + " table!");
        std::exit(1);
    }
    return table;
}

void release_table(void* table, size_t bytes) {
    if (table != nullptr) munmap(table, bytes);
}

}  // namespace

void ThreadSignal::init() {
    raised = 0;
    pthread_cond_init(&cond, nullptr);
    pthread_mutex_init(&lock, nullptr);
}

void ThreadSignal::destroy() {
    pthread_cond_destroy(&cond);
    pthread_mutex_destroy(&lock);
}

void ThreadSignal::raise() {
    pthread_mutex_lock(&lock);
    raised = 1;
    pthread_cond_signal(&cond);
    pthread_mutex_unlock(&lock);
}

void ThreadSignal::wait() {
    pthread_mutex_lock(&lock);
    while (raised == 0) pthread_cond_wait(&cond, &lock);
    raised = 0;
    pthread_mutex_unlock(&lock);
}

void ThreadSignal::lower() {
    pthread_mutex_lock(&lock);
    raised = 0;
    pthread_mutex_unlock(&lock);
}

SearchThread::SearchThread() {
    // Scratch objects are built on the command thread while the search
    // threads read these counts, so a count is written only when it changes
    // (the options that change it rebuild the pool, never under a search).
    auto set_count = [](uint32_t& count, uint32_t value) {
        if (count != value) count = value;
    };
    set_count(material_table_size, static_cast<uint32_t>(option_material_hash) * MEGABYTE / MATERIAL_ENTRY_BYTES);
    set_count(pawn_table_size, static_cast<uint32_t>(option_pawn_hash) * MEGABYTE / PAWN_ENTRY_BYTES);
    set_count(quiescence_table_size,
              static_cast<uint32_t>(option_quiescence_hash) * MEGABYTE / QUIESCENCE_ENTRY_BYTES);

    material_table_bytes = size_t(material_table_size) * MATERIAL_ENTRY_BYTES;
    pawn_table_bytes = size_t(pawn_table_size) * PAWN_ENTRY_BYTES;
    quiescence_table_bytes = size_t(quiescence_table_size) * QUIESCENCE_ENTRY_BYTES;
    material_table = static_cast<MaterialEntry*>(allocate_zeroed(material_table_bytes, "material"));
    pawn_table = static_cast<PawnEntry*>(allocate_zeroed(pawn_table_bytes, "pawn"));
    quiescence_table = static_cast<QuiescenceEntry*>(allocate_zeroed(quiescence_table_bytes, "quiescence"));

    go.init();
    done.init();
    clear_killers();
}

SearchThread::~SearchThread() {
    release_table(material_table, material_table_bytes);
    release_table(pawn_table, pawn_table_bytes);
    release_table(quiescence_table, quiescence_table_bytes);
    go.destroy();
    done.destroy();
}

void SearchThread::clear_killers() {
    for (auto& ply_killers : killers)
        for (auto& killer : ply_killers) killer.store(0, std::memory_order_relaxed);
}
