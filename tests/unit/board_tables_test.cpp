/*
 * Checks the precomputed move and hash tables against slower or independent answers: ray walks,
 * file and rank arithmetic, hand-written square lists and a replay of the random draws. The tables
 * are globals filled when the first Position is constructed, so the tests use a fixture whose
 * member guarantees that before a test body runs. Loops sweep whole tables, while the examples pin
 * values a reader can check on a board. The last two tests also reseed the C library's shared
 * rand(), and both leave it just past the key draws.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <initializer_list>
#include <set>

#include "board/position.h"
#include "board/tables.h"

namespace {

Bitboard squares(std::initializer_list<Square> list) {
    Bitboard b = 0;
    for (Square s : list) b |= square_bit(s);
    return b;
}

struct TablesTest : ::testing::Test {
    Position pos;  // builds the tables if nothing has yet
};

// Every subset of every mask: the magic lookup equals the ray walk, which also
// covers the four rook squares of rank 8 with their shortened index.
TEST_F(TablesTest, MagicLookupEqualsRayWalkForEveryMaskSubset) {
    for (Square s = 0; s < 64; s++) {
        for (bool rook : {false, true}) {
            Bitboard mask = rook ? rook_masks[s] : bishop_masks[s];
            Bitboard subset = 0;
            // Zero is both the first subset and the sign that the walk has wrapped, so the test
            // has to follow the body.
            do {
                // Men outside the mask must not change the answer.
                Bitboard outside = ~mask & 0x8100000000000081ULL & ~square_bit(s);
                // The reference sees the bare subset, the lookup also gets the free corners. For a
                // rook on A1 these are H1, A8 and H8: a man on H1 stands where the ray ends
                // anyway.
                Bitboard expected = rook ? rook_attacks_by_rays(s, subset) : bishop_attacks_by_rays(s, subset);
                Bitboard got = rook ? rook_attacks(s, subset | outside) : bishop_attacks(s, subset | outside);
                ASSERT_EQ(got, expected) << (rook ? "rook " : "bishop ") << s << " occupancy " << subset;
                // Borrowing through the gaps of the mask steps to the next larger subset. With
                // mask 1010 the values run 0000, 0010, 1000, 1010, and then 1010 - 1010 gives 0
                // and ends the loop.
                subset = (subset - mask) & mask;
            } while (subset);
        }
    }
}

// A mask leaves out the last square of each ray, because a man there cannot shorten the attack. A
// rook on A1 therefore has 12 relevant squares and one on D4 has 10.
TEST_F(TablesTest, MaskShapesAndIndexWidths) {
    EXPECT_EQ(rook_masks[A1], squares({A2, A3, A4, A5, A6, A7, B1, C1, D1, E1, F1, G1}));
    EXPECT_EQ(rook_masks[D4], squares({D2, D3, D5, D6, D7, B4, C4, E4, F4, G4}));
    const Bitboard edges = rank_masks[0] | rank_masks[7] | file_masks[0] | file_masks[7];
    int bishop_entries = 0, rook_entries = 0;
    for (Square s = 0; s < 64; s++) {
        EXPECT_EQ(bishop_masks[s] & edges, 0u);
        EXPECT_EQ(bishop_shifts[s], 64 - bit_count(bishop_masks[s]));
        // These squares use one index bit fewer than their mask has squares. A8 has 12 mask
        // squares, so its shift is 64 - 12 + 1 = 53, leaving 11 bits.
        int shortened = (s == A8 || s == B8 || s == C8 || s == H8) ? 1 : 0;
        EXPECT_EQ(rook_shifts[s], 64 - bit_count(rook_masks[s]) + shortened) << s;
        bishop_entries += 1 << bit_count(bishop_masks[s]);
        // Sizes follow the full mask width, also for the shortened squares. The rook total is 4
        // corners of 4096, 24 other edge squares of 2048 and 36 inner squares of 1024, which makes
        // 102400.
        rook_entries += 1 << bit_count(rook_masks[s]);
    }
    EXPECT_EQ(bishop_entries, 5248);
    EXPECT_EQ(rook_entries, 102400);
    const int rank8[8] = {53, 54, 54, 53, 53, 53, 53, 53};
    for (int f = 0; f < 8; f++) EXPECT_EQ(rook_shifts[A8 + f], rank8[f]);
    EXPECT_EQ(bishop_magics[A1], 0x0002020202020200ULL);
    EXPECT_EQ(rook_magics[A1], 0x0080001020400080ULL);
    // Magic and shift work as a pair. With the extra shift, another magic could fold occupancies
    // with different attacks onto one entry.
    EXPECT_EQ(rook_magics[A8], 0x00FFFCDDFCED714AULL);
    EXPECT_EQ(rook_magics[B8], 0x007FFCDDFCED714AULL);
    EXPECT_EQ(rook_magics[C8], 0x003FFFCDFFD88096ULL);
    EXPECT_EQ(rook_magics[H8], 0x0001FFFAABFAD1A2ULL);
}

// The parts lie back to back without overlapping, so no square's lookups can
// land in another square's part.
TEST_F(TablesTest, AttackPartsDoNotOverlap) {
    for (bool rook : {false, true}) {
        // The set sorts the parts by start, so the order in which squares were laid out does not
        // matter. Two identical parts would merge into one, and the final total would then fall
        // short.
        std::set<std::pair<int, int>> parts;
        for (Square s = 0; s < 64; s++) {
            int start = rook ? rook_attack_index[s] : bishop_attack_index[s];
            int size = 1 << bit_count(rook ? rook_masks[s] : bishop_masks[s]);
            parts.insert({start, start + size});
        }
        int end = 0;
        for (auto [start, stop] : parts) {
            // A start above the running end is a gap, one below it an overlap.
            EXPECT_EQ(start, end);
            end = stop;
        }
        EXPECT_EQ(end, rook ? 102400 : 5248);
    }
}

TEST_F(TablesTest, SliderExamples) {
    // The first blocker on a ray is itself attacked: A3 and C1 are included, the squares behind
    // them are not, and H8 is on no rook line from A1.
    EXPECT_EQ(rook_attacks(A1, squares({A3, C1, H8})), squares({A2, A3, B1, C1}));
    EXPECT_EQ(rook_attacks(D4, squares({D1, D8, A4, H4})), rook_empty_attacks[D4]);
    EXPECT_EQ(bishop_attacks(C1, squares({D2, B2})), squares({D2, B2}));
    EXPECT_EQ(queen_attacks(D4, 0), queen_empty_attacks[D4]);
    EXPECT_EQ(bit_count(bishop_empty_attacks[A1]), 7);
    EXPECT_EQ(bishop_empty_attacks[A1], squares({B2, C3, D4, E5, F6, G7, H8}));
    EXPECT_EQ(bit_count(rook_empty_attacks[A1]), 14);
    EXPECT_EQ(bit_count(queen_empty_attacks[A1]), 21);
    EXPECT_EQ(bit_count(queen_empty_attacks[D4]), 27);
    for (Square s = 0; s < 64; s++) {
        EXPECT_EQ(bit_count(rook_empty_attacks[s]), 14);
        EXPECT_EQ(bishop_empty_attacks[s], bishop_attacks_by_rays(s, 0));
        EXPECT_EQ(queen_empty_attacks[s], bishop_empty_attacks[s] | rook_empty_attacks[s]);
    }
}

// Black's code follows White's for each kind of piece, so adding the colour selects the piece. The
// member functions read the occupancy from pos, while the free functions take it as an argument
// and are held to the ray walk.
TEST_F(TablesTest, AttackDispatchByPieceCode) {
    pos.set_fen("4k3/8/8/3p4/8/1N1R4/8/4K3 w - - 0 1");
    const Bitboard occ = pos.occupied;
    for (Square s : {A1, D3, E4, H8}) {
        for (Color c : {WHITE, BLACK}) {
            EXPECT_EQ((pos.*piece_attack_methods[WHITE_KNIGHT + c])(s), knight_attack_table[s]);
            EXPECT_EQ((pos.*piece_attack_methods[WHITE_BISHOP + c])(s), bishop_attacks(s, occ));
            EXPECT_EQ((pos.*piece_attack_methods[WHITE_ROOK + c])(s), rook_attacks(s, occ));
            EXPECT_EQ((pos.*piece_attack_methods[WHITE_QUEEN + c])(s), queen_attacks(s, occ));
            EXPECT_EQ((pos.*piece_attack_methods[WHITE_KING + c])(s), king_attack_table[s]);
            EXPECT_EQ(piece_attack_functions[WHITE_KNIGHT + c](s, occ), knight_attack_table[s]);
            EXPECT_EQ(piece_attack_functions[WHITE_BISHOP + c](s, occ), bishop_attacks_by_rays(s, occ));
            EXPECT_EQ(piece_attack_functions[WHITE_ROOK + c](s, occ), rook_attacks_by_rays(s, occ));
            EXPECT_EQ(piece_attack_functions[WHITE_QUEEN + c](s, occ),
                      rook_attacks_by_rays(s, occ) | bishop_attacks_by_rays(s, occ));
        }
    }
    // Pawns and the two whole-colour codes have null entries in both tables, so a caller must rule
    // them out before calling through a pointer.
    for (Piece p : {WHITE_PIECES, BLACK_PIECES, WHITE_PAWN, BLACK_PAWN}) {
        EXPECT_EQ(piece_attack_methods[p], nullptr);
        EXPECT_EQ(piece_attack_functions[p], nullptr);
    }
    // Kings have a member function but no free one, so the two tables cannot be swapped for each
    // other without a check.
    EXPECT_EQ(piece_attack_functions[WHITE_KING], nullptr);
    EXPECT_EQ(piece_attack_functions[BLACK_KING], nullptr);
}

TEST_F(TablesTest, LeaperTables) {
    struct Case {
        Bitboard got;
        Bitboard expected;
    } cases[] = {
        {king_attack_table[A1], squares({A2, B1, B2})},
        {king_attack_table[E4], squares({D3, E3, F3, D4, F4, D5, E5, F5})},
        {king_attack_table[H8], squares({G8, G7, H7})},
        {knight_attack_table[A1], squares({B3, C2})},
        {knight_attack_table[H8], squares({F7, G6})},
        {knight_attack_table[B7], squares({D8, D6, C5, A5})},
        {knight_attack_table[E4], squares({D2, F2, C3, G3, C5, G5, D6, F6})},
        {pawn_attack_table[WHITE][A2], squares({B3})},
        {pawn_attack_table[WHITE][H7], squares({G8})},
        {pawn_attack_table[WHITE][E8], 0},
        {pawn_attack_table[BLACK][E1], 0},
        {pawn_attack_table[WHITE][E1], squares({D2, F2})},
        {pawn_attack_table[BLACK][E4], squares({D3, F3})},
        {pawn_attack_table[BLACK][A7], squares({B6})},
        {pawn_attack_table[BLACK][H2], squares({G1})},
    };
    for (size_t i = 0; i < std::size(cases); i++) EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    for (Square s = 0; s < 64; s++) {
        EXPECT_FALSE(king_attack_table[s] & square_bit(s));
        EXPECT_FALSE(knight_attack_table[s] & square_bit(s));
        // A knight and a king never jump more than two files: no wrap.
        for (Bitboard b = knight_attack_table[s] | king_attack_table[s]; b;) {
            Square t = bit_pop(b);
            // A wrapped step shows up as a large file distance: from H4, adding 10 would land on
            // B6, six files away.
            EXPECT_LE(std::abs(square_file(t) - square_file(s)), 2);
        }
    }
}

// The zone includes the king's own square and is cut at the board edge: 3 files by 5 ranks give 15
// squares on A4, 4 by 4 give 16 on B2.
TEST_F(TablesTest, KingZonesAreClippedFiveByFiveBoxes) {
    EXPECT_EQ(king_zone_table[A1], squares({A1, B1, C1, A2, B2, C2, A3, B3, C3}));
    EXPECT_EQ(bit_count(king_zone_table[A4]), 15);
    EXPECT_EQ(bit_count(king_zone_table[B2]), 16);
    EXPECT_EQ(bit_count(king_zone_table[D4]), 25);
    for (Square s = 0; s < 64; s++)
        for (Square t = 0; t < 64; t++) {
            bool near = std::abs(square_file(s) - square_file(t)) <= 2 && std::abs(square_rank(s) - square_rank(t)) <= 2;
            EXPECT_EQ(bool(king_zone_table[s] & square_bit(t)), near) << s << " " << t;
        }
}

// An entry is the index step between neighbouring squares on the line joining two squares, without
// a sign, or 0 if they share no line. H2 and A3 have adjacent indices, yet lie on different ranks.
TEST_F(TablesTest, DirectionTable) {
    EXPECT_EQ(direction_table[A1][H8], 9);
    EXPECT_EQ(direction_table[H8][A1], 9);
    EXPECT_EQ(direction_table[H1][A8], 7);
    EXPECT_EQ(direction_table[A1][A8], 8);
    EXPECT_EQ(direction_table[A1][H1], 1);
    EXPECT_EQ(direction_table[E4][E4], 0);
    EXPECT_EQ(direction_table[B1][C3], 0);
    EXPECT_EQ(direction_table[H2][A3], 0);  // no wrap across the board edge
    for (Square a = 0; a < 64; a++)
        for (Square b = 0; b < 64; b++) {
            int df = square_file(b) - square_file(a), dr = square_rank(b) - square_rank(a);
            // Equal squares must be tested first, since they would also pass the rank test. For H1
            // to A8, df is -7 and dr is 7, which gives 7.
            int expected = a == b ? 0 : dr == 0 ? 1 : df == 0 ? 8 : dr == df ? 9 : dr == -df ? 7 : 0;
            ASSERT_EQ(direction_table[a][b], expected) << a << " " << b;
        }
}

TEST_F(TablesTest, FileAndRankMasks) {
    EXPECT_EQ(file_masks[0], 0x0101010101010101ULL);
    EXPECT_EQ(file_masks[7], 0x8080808080808080ULL);
    EXPECT_EQ(rank_masks[0], 0xFFULL);
    EXPECT_EQ(rank_masks[7], 0xFF00000000000000ULL);
}

// The keys are the first 3,636 draws after srand(0), three per key, in the
// table order: square keys then material keys per code, en passant, castling, side.
TEST_F(TablesTest, ZobristKeysAreTheFirstDrawsAfterSeedZero) {
    srand(0);
    // Separate initialisers fix the order of the three calls, which a single expression would not.
    // With 31-bit draws, r1 fills bits 0 to 30, r2 bits 31 to 61, and only the two lowest bits of
    // r3 remain.
    auto draw = [] {
        uint64_t r1 = uint64_t(rand()), r2 = uint64_t(rand()), r3 = uint64_t(rand());
        return r1 | (r2 << 31) | (r3 << 62);
    };
    // The order of these loops is part of the check: one code's 64 square keys and 17 material
    // keys come before the next code's, and a swapped loop would put later keys out of step.
    for (int c = 0; c < 14; c++) {
        for (int s = 0; s < 64; s++) ASSERT_EQ(zobrist_psq[c][s], draw());
        for (int n = 0; n < 17; n++) ASSERT_EQ(zobrist_material[c][n], draw());
    }
    for (int s = 0; s < 64; s++) ASSERT_EQ(zobrist_ep[s], draw());
    for (int i = 0; i < 13; i++) ASSERT_EQ(zobrist_castle[i], draw());
    EXPECT_EQ(zobrist_side, draw());
}

// A second construction must not rebuild the tables (which would reseed the
// generator and draw from it).
TEST_F(TablesTest, LaterConstructionsDoNotRebuild) {
    EXPECT_EQ(tables_ready, 1);
    srand(12345);
    // The first draw after the seed serves as a probe: if either constructor reseeded or drew, the
    // next rand() would no longer return it.
    int expected = rand();
    srand(12345);
    Position second;
    Position third;
    EXPECT_EQ(rand(), expected);
    // Leave the generator where start-up leaves it, just after the key draws.
    srand(0);
    // 14 codes of 64 + 17 keys, 64 en passant, 13 castling and 1 side key make 1212 keys, at three
    // draws each.
    for (int i = 0; i < 3636; i++) rand();
}

}  // namespace
