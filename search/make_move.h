// Making a move in the search. The lines of the table that the child probes
// first start loading as soon as the child's key is known, so the memory
// latency overlaps the move's consistency check.
#pragma once

#include "search/quiescence_table.h"
#include "search/search_thread.h"
#include "search/tt.h"

inline void SearchThread::move_do_for_search(Move m) {
    move_do(m, [](uint64_t key) {
        // A bucket may straddle two lines.
        const TranspositionEntry* bucket = transposition_table.bucket(key);
        __builtin_prefetch(bucket);
        __builtin_prefetch(bucket + TT_BUCKET_SIZE - 1);
    });
}

inline void SearchThread::move_do_for_qsearch(Move m) {
    move_do(m, [this](uint64_t key) { __builtin_prefetch(QuiescenceTable::entry(*this, key)); });
}
