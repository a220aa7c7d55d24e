// Global lookup tables built once by init_tables when the first Position is
// constructed: leaper attacks, king zones, magic slider attacks, empty-board
// slider attacks, attack dispatch by piece code, directions, file and rank
// masks and Zobrist keys. Read-only afterwards, so threads share them freely.
#pragma once

#include "board/types.h"

class Position;

extern Bitboard knight_attack_table[64];
extern Bitboard king_attack_table[64];
extern Bitboard pawn_attack_table[2][64];
extern Bitboard king_zone_table[64];
extern Bitboard bishop_empty_attacks[64];
extern Bitboard rook_empty_attacks[64];
extern Bitboard queen_empty_attacks[64];

extern const Bitboard bishop_masks[64];
extern const Bitboard rook_masks[64];
extern const uint64_t bishop_magics[64];
extern const uint64_t rook_magics[64];
extern const int bishop_shifts[64];
extern const int rook_shifts[64];
extern const int bishop_attack_index[64];
extern const int rook_attack_index[64];
extern Bitboard bishop_attack_table[5248];
extern Bitboard rook_attack_table[102400];
extern const int magic_bit_scan_table[64];

extern int direction_table[64][64];
extern const Bitboard file_masks[8];
extern const Bitboard rank_masks[8];

extern uint64_t zobrist_psq[14][64];
extern uint64_t zobrist_material[14][17];
// Entry n: the XOR of zobrist_material entries 1..n, the material key part of n men of a code.
extern uint64_t zobrist_material_total[14][17];
extern uint64_t zobrist_ep[64];
extern uint64_t zobrist_castle[13];
extern uint64_t zobrist_side;

extern uint8_t tables_ready;

using PieceAttackMethod = Bitboard (Position::*)(Square) const;
using PieceAttackFunction = Bitboard (*)(Square, Bitboard);
extern PieceAttackMethod piece_attack_methods[14];
extern PieceAttackFunction piece_attack_functions[14];

void init_tables();
void init_zobrist_keys();
void init_magic_attacks();
void init_attack_tables();
void init_direction_table();

inline Bitboard bishop_attacks(Square s, Bitboard occupancy) {
    return bishop_attack_table[bishop_attack_index[s] +
                               (((occupancy & bishop_masks[s]) * bishop_magics[s]) >> bishop_shifts[s])];
}
inline Bitboard rook_attacks(Square s, Bitboard occupancy) {
    return rook_attack_table[rook_attack_index[s] +
                             (((occupancy & rook_masks[s]) * rook_magics[s]) >> rook_shifts[s])];
}
inline Bitboard queen_attacks(Square s, Bitboard occupancy) {
    return bishop_attacks(s, occupancy) | rook_attacks(s, occupancy);
}
inline Bitboard knight_attacks(Square s, Bitboard) { return knight_attack_table[s]; }

Bitboard rook_attacks_by_rays(Square s, Bitboard occupancy);
Bitboard bishop_attacks_by_rays(Square s, Bitboard occupancy);
Bitboard occupancy_from_index(const int* squares, int n, uint64_t index);
