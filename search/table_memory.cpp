#include "search/table_memory.h"

#include <pthread.h>
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/output.h"

namespace {

constexpr int MAX_ZERO_WORKERS = 16;

size_t round_up(size_t bytes, size_t unit) { return (bytes + unit - 1) / unit * unit; }

[[noreturn]] void out_of_memory(const char* name) {
    err_line(std::string("Can not allocate the ") + name + " table!");
    std::exit(1);
}

void* map_anonymous(size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

// Maps twice the alignment more than needed and gives back the ends, so the
// kept part starts on a large-page boundary.
void* map_aligned(size_t bytes) {
    const size_t reserved = bytes + LARGE_PAGE_BYTES;
    char* raw = static_cast<char*>(map_anonymous(reserved));
    if (raw == nullptr) return nullptr;
    char* aligned = reinterpret_cast<char*>(round_up(reinterpret_cast<uintptr_t>(raw), LARGE_PAGE_BYTES));
    if (aligned > raw) munmap(raw, size_t(aligned - raw));
    char* end = aligned + bytes;
    if (end < raw + reserved) munmap(end, size_t(raw + reserved - end));
    return aligned;
}

// Asks the kernel to back the block with transparent large pages. A kernel
// without them refuses the advice, and a system without the advice has no
// such pages to ask for; the block then simply stays on normal pages.
bool advise_large_pages(void* base, size_t bytes) {
#ifdef MADV_HUGEPAGE
    return madvise(base, bytes, MADV_HUGEPAGE) == 0;
#else
    (void)base;
    (void)bytes;
    return false;
#endif
}

// Bytes between two writes that fault a fresh block in: the smallest page.
constexpr size_t SMALL_PAGE_BYTES = 4096;

// Whole large pages of a block (the last range may end short), handled by one thread.
struct PageRange {
    char* start;
    size_t bytes;
};

void* zero_range(void* argument) {
    const PageRange* range = static_cast<const PageRange*>(argument);
    std::memset(range->start, 0, range->bytes);
    return nullptr;
}

// A fresh page reads as zero already: one written zero makes the kernel
// fault it in, without a second pass over its bytes.
void* touch_range(void* argument) {
    const PageRange* range = static_cast<const PageRange*>(argument);
    volatile char* const start = range->start;
    for (size_t offset = 0; offset < range->bytes; offset += SMALL_PAGE_BYTES) start[offset] = 0;
    return nullptr;
}

// Runs `work` on the block in ranges of whole large pages, so each page is
// faulted in by one thread, split among up to `workers` threads. The calling
// thread takes the first range itself, and any range whose thread cannot be
// started as well.
void in_page_ranges(const TableMemory& memory, int workers, void* (*work)(void*)) {
    char* const base = static_cast<char*>(memory.base);
    const size_t bytes = memory.bytes;
    if (base == nullptr || bytes == 0) return;

    workers = std::clamp(workers, 1, MAX_ZERO_WORKERS);
    const size_t range_bytes = std::max(LARGE_PAGE_BYTES, round_up((bytes + workers - 1) / workers, LARGE_PAGE_BYTES));
    PageRange ranges[MAX_ZERO_WORKERS];
    int count = 0;
    for (size_t offset = 0; offset < bytes && count < MAX_ZERO_WORKERS; offset += range_bytes)
        ranges[count++] = {base + offset, std::min(range_bytes, bytes - offset)};

    pthread_t helpers[MAX_ZERO_WORKERS];
    bool started[MAX_ZERO_WORKERS] = {};
    for (int i = 1; i < count; ++i) started[i] = pthread_create(&helpers[i], nullptr, work, &ranges[i]) == 0;
    work(&ranges[0]);
    for (int i = 1; i < count; ++i) {
        if (started[i])
            pthread_join(helpers[i], nullptr);
        else
            work(&ranges[i]);
    }
}

}  // namespace

TableMemory table_memory_map(size_t bytes, PageSize wanted, const char* name) {
    TableMemory memory;
    memory.bytes = bytes;
    if (bytes == 0) return memory;
    if (wanted == PAGES_LARGE) {
        memory.mapped = round_up(bytes, LARGE_PAGE_BYTES);
        memory.base = map_aligned(memory.mapped);
        if (memory.base == nullptr) out_of_memory(name);
        if (advise_large_pages(memory.base, memory.mapped)) memory.pages = PAGES_LARGE;
        return memory;
    }
    memory.mapped = bytes;
    memory.base = map_anonymous(bytes);
    if (memory.base == nullptr) out_of_memory(name);
    return memory;
}

void table_memory_unmap(TableMemory& memory) {
    if (memory.base != nullptr) munmap(memory.base, memory.mapped);
    memory = TableMemory{};
}

void table_memory_zero(const TableMemory& memory, int workers) { in_page_ranges(memory, workers, zero_range); }

void table_memory_touch(const TableMemory& memory, int workers) { in_page_ranges(memory, workers, touch_range); }
