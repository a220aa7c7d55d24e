// Making a move in the search. The table line that the child probes first
// starts loading as soon as the child's key is known, so the memory latency
// overlaps the make's consistency check; the move loops whose children probe
// the transposition table start it even earlier, when they pick the move,
// from an estimate of the child's key.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "search/quiescence_table.h"
#include "search/search_thread.h"
#include "search/tt.h"

// The key a move leads to, for loading the child's lines early: exact for
// moves other than en passant that change no castling right and leave no
// en-passant square (a wrong estimate only loads a line for nothing).
inline uint64_t child_key_estimate(const Position& pos, Move m) {
    const Square from = move_from(m), to = move_to(m);
    const Piece p = pos.board[from];
    uint64_t key = pos.state->key ^ zobrist_side ^ zobrist_psq[p][from];
    if (pos.state->ep_square != SQUARE_NONE) key ^= zobrist_ep[pos.state->ep_square];
    const Piece victim = pos.board[to];
    if (victim != PIECE_NONE) key ^= zobrist_psq[victim][to];
    return key ^ zobrist_psq[move_is_promotion(m) ? move_type(m) + pos.side : p][to];
}

inline void prefetch_bucket(uint64_t key) {
    // A bucket may straddle two lines.
    const TranspositionEntry* bucket = transposition_table.bucket(key);
    __builtin_prefetch(bucket);
    __builtin_prefetch(bucket + TT_BUCKET_SIZE - 1);
}

// Run by a move loop when it picks a move, before its pruning tests. The make
// loads the bucket again from the made key: that covers the moves the estimate
// misses, and costs next to nothing for the others, whose lines are already on
// their way.
inline void prefetch_child_bucket(const Position& pos, Move m) { prefetch_bucket(child_key_estimate(pos, m)); }

// Makes a move (or the null move, 0) for a child that first probes the
// transposition table.
inline void move_do_for_search(SearchThread& thread, Move m) {
    thread.move_do(m, [](uint64_t key) { prefetch_bucket(key); });
}

// Makes a move for a quiescence child, which first probes the thread's own
// quiescence table.
inline void move_do_for_qsearch(SearchThread& thread, Move m) {
    thread.move_do(m, [&thread](uint64_t key) { __builtin_prefetch(QuiescenceTable::entry(thread, key)); });
}
