// History of quiet moves by piece, from-square and to-square, shared by all
// search threads without a lock: every 16-bit cell is read and written as a
// relaxed atomic, so a concurrent update may lose an increment but never
// tears a value. The counters stay within 1..16383, so the success ratio
// never divides by zero.
#pragma once

#include <atomic>
#include <cstdint>

#include "board/position.h"

class SearchThread;

struct HistoryTable {
    int16_t score[14][64][64];
    int16_t successes[14][64][64];
    int16_t tries[14][64][64];
};

extern HistoryTable history_table;

// 16384 stands for a ratio of 1.0.
constexpr int HISTORY_RATIO_ONE = 16384;

void history_clear();
void history_update(SearchThread& thread, Move best, const Move* failed, int failed_count, int ply, int depth);
int history_ratio(const Position& pos, Move move);

// Ordering score of a quiet move, read by the generators.
inline int history_score(Piece piece, Square from, Square to) {
    return std::atomic_ref<int16_t>(history_table.score[piece][from][to]).load(std::memory_order_relaxed);
}
