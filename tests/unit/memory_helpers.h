// Looks at table memory from the tests: whether a block reads as zeros, and
// how many of its pages the kernel holds in memory (asked with mincore; a
// page counts once it has been faulted in).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

inline bool all_zero(const void* p, size_t bytes) {
    const unsigned char* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i)
        if (c[i] != 0) return false;
    return true;
}

inline size_t page_bytes() { return size_t(sysconf(_SC_PAGESIZE)); }

inline size_t pages_spanned(size_t bytes) { return (bytes + page_bytes() - 1) / page_bytes(); }

inline size_t resident_pages(const void* base, size_t bytes) {
    const uintptr_t start = reinterpret_cast<uintptr_t>(base) / page_bytes() * page_bytes();
    const size_t span = reinterpret_cast<uintptr_t>(base) + bytes - start;
    std::vector<unsigned char> flags(pages_spanned(span));
    if (mincore(reinterpret_cast<void*>(start), span, flags.data()) != 0) return 0;
    size_t count = 0;
    for (unsigned char f : flags) count += f & 1;
    return count;
}
