// Memory for the large search tables. A table is its own anonymous mapping,
// so it starts as fresh zero pages. Where the kernel offers transparent large
// pages, the mapping is aligned to 2 MB and advised to use them: a probe into
// a large table then rarely misses the address-translation cache. Faulting the
// pages in is a separate step, so the tables a search uses can be touched
// before the search starts, while short-lived tables stay lazy.
#pragma once

#include <cstddef>

constexpr size_t LARGE_PAGE_BYTES = size_t(2) << 20;

enum PageSize : int { PAGES_NORMAL = 0, PAGES_LARGE = 1 };

struct TableMemory {
    void* base = nullptr;  // the table: zero-filled, aligned to 2 MB on large pages
    size_t bytes = 0;      // bytes asked for
    size_t mapped = 0;     // bytes mapped from base (rounded up to a large page)
    PageSize pages = PAGES_NORMAL;  // large: aligned and advised
};

// A zero-filled block of `bytes`, advised onto large pages when asked for;
// `pages` tells whether the kernel took the advice (it may still fall back
// to normal pages where no large page is free).
// Ends the process with "Can not allocate the <name> table!" when no memory is left.
TableMemory table_memory_map(size_t bytes, PageSize wanted, const char* name);
void table_memory_unmap(TableMemory& memory);

// Both run over ranges of whole 2 MB pages, split among up to `workers`
// threads. Zeroing writes zero to every byte; touching writes one zero into
// every page, which faults in a fresh block (all zeros already) at half the
// memory traffic.
void table_memory_zero(const TableMemory& memory, int workers);
void table_memory_touch(const TableMemory& memory, int workers);
