// The material table: everything the evaluation derives from the piece counts
// alone (balance, game phase, small-endgame kind, per-side flags and scale
// factors) is computed once per material key and cached per search thread.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "board/slot_count.h"

enum EndgameKind : int8_t {
    ENDGAME_NONE = 0,
    ENDGAME_KK = 1,
    ENDGAME_KBK = 2,
    ENDGAME_KKB = 3,
    ENDGAME_KNK = 4,
    ENDGAME_KKN = 5,
    ENDGAME_KPK = 6,
    ENDGAME_KKP = 7,
    ENDGAME_KQKQ = 8,
    ENDGAME_KQKP = 9,
    ENDGAME_KPKQ = 10,
    ENDGAME_KRKR = 11,
    ENDGAME_KRKP = 12,
    ENDGAME_KPKR = 13,
    ENDGAME_KBKB = 14,
    ENDGAME_KBKP = 15,
    ENDGAME_KPKB = 16,
    ENDGAME_KBPK = 17,
    ENDGAME_KKBP = 18,
    ENDGAME_KNKN = 19,
    ENDGAME_KNKP = 20,
    ENDGAME_KPKN = 21,
    ENDGAME_KNPK = 22,
    ENDGAME_KKNP = 23,
    ENDGAME_KRPKR = 24,
    ENDGAME_KRKRP = 25,
    ENDGAME_KBPKB = 26,
    ENDGAME_KBKBP = 27
};

using MaterialFlags = uint8_t;
enum : uint8_t { MATERIAL_OPPOSITE_BISHOPS = 2 };

using SideFlags = uint8_t;
enum : uint8_t {
    SIDE_BISHOPS_PAWNS = 1,
    SIDE_ONE_BISHOP_PAWNS = 2,
    SIDE_KNIGHT_PAWN = 4,
    SIDE_KING_DANGER = 8
};

struct MaterialEntry {
    uint64_t key;
    EndgameKind kind;
    MaterialFlags flags;
    SideFlags side_flags[2];
    int8_t scale[2];
    int16_t phase;
    int16_t mg;
    int16_t eg;
};
static_assert(sizeof(MaterialEntry) == 24, "the search thread sizes its material table by 24-byte entries");

// A thread's material table is a plain array of material_table_size entries.
using MaterialTable = MaterialEntry*;

void material_entry_compute(const Position& pos, MaterialEntry& entry);

// The entry of the position's material key in a table of `size` entries,
// computed into its slot on a miss.
inline const MaterialEntry& material_probe(const Position& pos, MaterialEntry* table, SlotCount size) {
    uint64_t key = pos.state->material_key;
    MaterialEntry& entry = table[size.slot(key)];
    if (entry.key != key) material_entry_compute(pos, entry);
    return entry;
}
