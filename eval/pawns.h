// The pawn table: the pawn-structure score and the passed pawns depend on the
// pawns alone, so they are computed once per pawn key and cached per thread.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/slot_count.h"

struct PawnEntry {
    uint64_t key;
    int16_t mg;
    int16_t eg;
    Bitboard passed[2];
};
static_assert(sizeof(PawnEntry) == 32, "the search thread sizes its pawn table by 32-byte entries");

// A thread's pawn table is a plain array of pawn_table_size entries. An
// all-zero entry is the correct entry of pawn key 0 (no pawns at all).
using PawnTable = PawnEntry*;

extern const int32_t candidate_bonus[8];

void pawn_entry_compute(const Position& pos, PawnEntry& entry);

// The entry of the position's pawn key in a table of `size` entries, computed
// into its slot on a miss.
inline const PawnEntry& pawn_probe(const Position& pos, PawnEntry* table, SlotCount size) {
    uint64_t key = pos.state->pawn_key;
    PawnEntry& entry = table[size.slot(key)];
    if (entry.key != key) pawn_entry_compute(pos, entry);
    return entry;
}
