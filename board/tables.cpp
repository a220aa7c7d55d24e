// Builds every lookup table once, when the first Position is constructed
// (before main): Zobrist keys first, since they must be the first draws of the
// C library generator after srand(0); then the magic slider parts by walking
// rays, the leaper tables, zones and empty-board attacks, the piece-square
// table and the direction table. Nothing here allocates.
#include "board/tables.h"

#include <cstdlib>

#include "board/position.h"
#include "board/psq.h"

// Prepares the tables behind attack lookups, position keys and line tests. init_tables fixes the
// order of the steps: the slider parts must be complete before init_attack_tables, which copies
// their empty-board entries. A slider part is filled by tracing rays for every set of blockers on
// a square's mask, so that a lookup needs a multiplication and a shift in place of a walk. The
// arrays filled here start as zeros, so reading one too early gives empty results and no error.
Bitboard knight_attack_table[64];
Bitboard king_attack_table[64];
Bitboard pawn_attack_table[2][64];
Bitboard king_zone_table[64];
Bitboard bishop_empty_attacks[64];
Bitboard rook_empty_attacks[64];
Bitboard queen_empty_attacks[64];

Bitboard bishop_attack_table[5248];
Bitboard rook_attack_table[102400];

int direction_table[64][64];

const Bitboard file_masks[8] = {
    0x0101010101010101ULL << 0, 0x0101010101010101ULL << 1, 0x0101010101010101ULL << 2,
    0x0101010101010101ULL << 3, 0x0101010101010101ULL << 4, 0x0101010101010101ULL << 5,
    0x0101010101010101ULL << 6, 0x0101010101010101ULL << 7,
};
const Bitboard rank_masks[8] = {
    0xFFULL << 0,  0xFFULL << 8,  0xFFULL << 16, 0xFFULL << 24,
    0xFFULL << 32, 0xFFULL << 40, 0xFFULL << 48, 0xFFULL << 56,
};

uint64_t zobrist_psq[14][64];
uint64_t zobrist_material[14][17];
uint64_t zobrist_material_total[14][17];
uint64_t zobrist_ep[64];
uint64_t zobrist_castle[13];
uint64_t zobrist_side;

uint8_t tables_ready = 0;

PieceAttackMethod piece_attack_methods[14];
PieceAttackFunction piece_attack_functions[14];

namespace {

const int rook_steps[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
const int bishop_steps[4][2] = {{1, 1}, {-1, 1}, {1, -1}, {-1, -1}};

// The squares reached from s by the given (file, rank) offsets, clipped at the edges.
Bitboard leaper_attacks(Square s, const int (*offsets)[2], int n) {
    Bitboard result = 0;
    for (int i = 0; i < n; i++) {
        int file = square_file(s) + offsets[i][0];
        int rank = square_rank(s) + offsets[i][1];
        // File and rank are tested separately because a bare square number would wrap: one step
        // right of h1 (7) is a2 (8).
        if (file >= 0 && file < 8 && rank >= 0 && rank < 8) result |= square_bit(make_square(file, rank));
    }
    return result;
}

// The first man met on a ray is included whatever its colour, and the ray ends there. A rook on a1
// with a man on a3 gets a2 and a3 but not a4.
Bitboard ray_attacks(Square s, Bitboard occupancy, const int (*steps)[2]) {
    Bitboard result = 0;
    for (int d = 0; d < 4; d++) {
        int file = square_file(s) + steps[d][0];
        int rank = square_rank(s) + steps[d][1];
        while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
            Bitboard bit = square_bit(make_square(file, rank));
            result |= bit;
            if (occupancy & bit) break;
            file += steps[d][0];
            rank += steps[d][1];
        }
    }
    return result;
}

uint64_t random_key() {
    // Separate statements fix the order of the three draws, which a single expression would leave
    // to the compiler. With a 31-bit rand(), r1 fills bits 0 to 30, r2 bits 31 to 61, and the two
    // lowest bits of r3 the rest.
    uint64_t r1 = uint64_t(rand());
    uint64_t r2 = uint64_t(rand());
    uint64_t r3 = uint64_t(rand());
    return r1 | (r2 << 31) | (r3 << 62);
}

void init_magic_part(Square s, Bitboard mask, uint64_t magic, int shift, Bitboard* part, const int (*steps)[2]) {
    // A mask may hold at most twelve squares, which is what a rook in a corner needs when the far
    // edge squares are left out: six on the file and six on the rank.
    int squares[12];
    int n = 0;
    while (mask) {
        Bitboard lowest = mask & (0 - mask);
        // The multiplier and magic_bit_scan_table belong together: the top six bits of the product
        // index the table, which gives the square of the lone bit.
        squares[n++] = magic_bit_scan_table[(lowest * 0x07EDD5E59A4E28C2ULL) >> 58];
        mask &= mask - 1;
    }
    // Each j stands for one subset of the mask. Two subsets may share a slot only if their attacks
    // are equal, since the later one overwrites the earlier. The empty subset, j = 0, lands in
    // slot 0 whatever the magic is.
    for (uint64_t j = 0; j < (uint64_t(1) << n); j++) {
        Bitboard occupancy = occupancy_from_index(squares, n, j);
        part[(occupancy * magic) >> shift] = ray_attacks(s, occupancy, steps);
    }
}

}  // namespace

Bitboard rook_attacks_by_rays(Square s, Bitboard occupancy) { return ray_attacks(s, occupancy, rook_steps); }
Bitboard bishop_attacks_by_rays(Square s, Bitboard occupancy) { return ray_attacks(s, occupancy, bishop_steps); }

// Bit k of index decides whether squares[k] is occupied: with squares {1, 2, 8}, index 5 (binary
// 101) gives squares 1 and 8.
Bitboard occupancy_from_index(const int* squares, int n, uint64_t index) {
    Bitboard result = 0;
    for (int k = 0; k < n; k++) {
        if (index & (uint64_t(1) << k)) result |= square_bit(squares[k]);
    }
    return result;
}

void init_zobrist_keys() {
    srand(0);
    // The unused-looking rows for the colour codes take draws too, so changing a bound or the loop
    // order here changes every key drawn afterwards.
    for (int c = 0; c < 14; c++) {
        for (int s = 0; s < 64; s++) zobrist_psq[c][s] = random_key();
        for (int n = 0; n < 17; n++) zobrist_material[c][n] = random_key();
    }
    for (int s = 0; s < 64; s++) zobrist_ep[s] = random_key();
    for (int i = 0; i < 13; i++) zobrist_castle[i] = random_key();
    zobrist_side = random_key();
    for (int c = 0; c < 14; c++) {
        // Entry n is the XOR of the material keys 1 to n, which is what place_man builds up man by
        // man: three pawns give keys 1 ^ 2 ^ 3.
        zobrist_material_total[c][0] = 0;
        for (int n = 1; n < 17; n++)
            zobrist_material_total[c][n] = zobrist_material_total[c][n - 1] ^ zobrist_material[c][n];
    }
}

void init_magic_attacks() {
    for (Square s = 0; s < 64; s++)
        init_magic_part(s, bishop_masks[s], bishop_magics[s], bishop_shifts[s], bishop_attack_table + bishop_attack_index[s],
                        bishop_steps);
    for (Square s = 0; s < 64; s++)
        init_magic_part(s, rook_masks[s], rook_magics[s], rook_shifts[s], rook_attack_table + rook_attack_index[s],
                        rook_steps);
}

void init_attack_tables() {
    static const int knight_offsets[8][2] = {{1, 2}, {2, 1}, {2, -1}, {1, -2}, {-1, -2}, {-2, -1}, {-2, 1}, {-1, 2}};
    static const int king_offsets[8][2] = {{1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}, {0, -1}, {1, -1}};
    static const int white_pawn_offsets[2][2] = {{-1, 1}, {1, 1}};
    static const int black_pawn_offsets[2][2] = {{-1, -1}, {1, -1}};
    for (Square s = 0; s < 64; s++) {
        // Ranks where no pawn can stand are filled as well, because find_checkers looks up pawn
        // attacks in reverse, from the king's square.
        pawn_attack_table[WHITE][s] = leaper_attacks(s, white_pawn_offsets, 2);
        pawn_attack_table[BLACK][s] = leaper_attacks(s, black_pawn_offsets, 2);
        knight_attack_table[s] = leaper_attacks(s, knight_offsets, 8);
        king_attack_table[s] = leaper_attacks(s, king_offsets, 8);
    }
    // This needs the whole king table, hence a second loop. The zone includes s itself, as each
    // neighbour attacks back; for a1 it is the nine squares a1 to c3.
    for (Square s = 0; s < 64; s++) {
        Bitboard zone = 0;
        for (Bitboard b = king_attack_table[s]; b;) zone |= king_attack_table[bit_pop(b)];
        king_zone_table[s] = zone;
    }
    for (Square s = 0; s < 64; s++) {
        // Slot 0 of a part holds the attacks for no blockers.
        bishop_empty_attacks[s] = bishop_attack_table[bishop_attack_index[s]];
        rook_empty_attacks[s] = rook_attack_table[rook_attack_index[s]];
        queen_empty_attacks[s] = bishop_empty_attacks[s] | rook_empty_attacks[s];
    }
    // Pawn codes get no entry in either table, and king codes none in the function table, so those
    // entries stay null and must not be called.
    for (int c = 0; c < 2; c++) {
        piece_attack_methods[WHITE_KNIGHT + c] = &Position::knight_attacks;
        piece_attack_methods[WHITE_BISHOP + c] = &Position::bishop_attacks;
        piece_attack_methods[WHITE_ROOK + c] = &Position::rook_attacks;
        piece_attack_methods[WHITE_QUEEN + c] = &Position::queen_attacks;
        piece_attack_methods[WHITE_KING + c] = &Position::king_attacks;
        piece_attack_functions[WHITE_KNIGHT + c] = &knight_attacks;
        piece_attack_functions[WHITE_BISHOP + c] = &bishop_attacks;
        piece_attack_functions[WHITE_ROOK + c] = &rook_attacks;
        piece_attack_functions[WHITE_QUEEN + c] = &queen_attacks;
    }
}

// Stores the unsigned distance between neighbouring squares on the line joining a and b, the same
// both ways: 9 for a1 and c3, 0 for a1 and b3, which share no line, and 0 for a square with
// itself.
void init_direction_table() {
    static const int steps[8][3] = {{0, 1, 8}, {0, -1, 8}, {1, 0, 1}, {-1, 0, 1},
                                    {1, 1, 9}, {-1, -1, 9}, {-1, 1, 7}, {1, -1, 7}};
    for (Square a = 0; a < 64; a++) {
        for (Square b = 0; b < 64; b++) direction_table[a][b] = 0;
        for (const auto& step : steps) {
            int file = square_file(a) + step[0];
            int rank = square_rank(a) + step[1];
            while (file >= 0 && file < 8 && rank >= 0 && rank < 8) {
                direction_table[a][make_square(file, rank)] = step[2];
                file += step[0];
                rank += step[1];
            }
        }
    }
}

void init_tables() {
    init_zobrist_keys();
    init_magic_attacks();
    init_attack_tables();
    init_psq_table();
    init_direction_table();
}
