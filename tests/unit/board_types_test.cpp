/*
 * Pins the basic helpers on bitboards and the text forms of moves, squares and pieces. Squares are
 * numbered from A1 = 0 along each rank to H8 = 63, and the bit scans, the printed board and the
 * square names all have to agree on that. Edge inputs such as empty sets, short strings and
 * non-piece characters have fixed results here.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/types.h"

namespace {

TEST(BitScan, MatchesTheDeBruijnRuleOnEverySquare) {
    for (int i = 0; i < 64; i++) {
        Bitboard bit = Bitboard(1) << i;
        // Multiplying by a single bit shifts the constant left by i, and the top six bits then
        // select the entry. For i = 3 the index is 4, so entry 4 must hold 3.
        EXPECT_EQ(bit_scan_table[(bit * 0x0218A392CD3D5DBFULL) >> 58], i);
        EXPECT_EQ(bit_scan(bit), i);
        EXPECT_EQ(bit_scan_reverse(bit), i);
        // Lowest and highest member of a set spanning i..63 and 0..i.
        EXPECT_EQ(bit_scan(~Bitboard(0) << i), i);
        EXPECT_EQ(bit_scan_reverse(~Bitboard(0) >> (63 - i)), i);
    }
}

TEST(BitScan, EmptyAndFullSets) {
    Bitboard empty = 0;
    // An empty set gives 0, the same answer as a set holding only A1, so callers must test for
    // emptiness themselves.
    EXPECT_EQ(bit_scan(0), 0);
    EXPECT_EQ(bit_scan_reverse(0), 0);
    EXPECT_EQ(bit_pop(empty), 0);
    EXPECT_EQ(empty, 0u);

    Bitboard full = ~Bitboard(0);
    EXPECT_EQ(bit_pop(full), 0);
    EXPECT_EQ(full, ~Bitboard(1));
    EXPECT_EQ(bit_scan_reverse(~Bitboard(0)), 63);
}

TEST(BitScan, PopWalksASetInAscendingOrder) {
    Bitboard b = square_bit(E4) | square_bit(A1) | square_bit(H8) | square_bit(C7);
    EXPECT_EQ(bit_pop(b), A1);
    EXPECT_EQ(bit_pop(b), E4);
    EXPECT_EQ(bit_pop(b), C7);
    EXPECT_EQ(bit_pop(b), H8);
    EXPECT_EQ(b, 0u);
}

TEST(BitboardPrint, RankEightFirstFileAFirst) {
    // Capture has to start before the print, and fetching the text ends it.
    testing::internal::CaptureStdout();
    bitboard_print(square_bit(A1) | square_bit(B1) | square_bit(H8) | square_bit(E4));
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "00000001\n00000000\n00000000\n00000000\n00001000\n00000000\n00000000\n11000000\n");
}

// Only promotions add a letter; castling is written as the king's own move. Move 0 has no special
// text and reads as a1a1.
TEST(MoveText, CoordinateNotation) {
    struct Case {
        Move move;
        const char* text;
    } cases[] = {
        {0, "a1a1"},
        {make_move(MOVE_QUIET, E2, E4), "e2e4"},
        {make_move(MOVE_CASTLE, E1, G1), "e1g1"},
        {make_move(MOVE_CASTLE, E8, C8), "e8c8"},
        {make_move(MOVE_CAPTURE, H7, A1), "h7a1"},
        {make_move(MOVE_EN_PASSANT, D5, E6), "d5e6"},
        {make_move(MOVE_PROMOTE_KNIGHT, B7, A8), "b7a8n"},
        {make_move(MOVE_PROMOTE_BISHOP, G2, G1), "g2g1b"},
        {make_move(MOVE_PROMOTE_ROOK, A7, A8), "a7a8r"},
        {make_move(MOVE_PROMOTE_QUEEN, E7, E8), "e7e8q"},
    };
    for (const Case& c : cases) EXPECT_EQ(move_to_uci(c.move), c.text);
}

TEST(SquareText, NamesRoundTrip) {
    for (Square s = 0; s < 64; s++) {
        std::string name = square_to_string(s);
        ASSERT_EQ(name.size(), 2u);
        EXPECT_EQ(name[0], 'a' + square_file(s));
        EXPECT_EQ(name[1], '1' + square_rank(s));
        EXPECT_EQ(square_from_string(name), s);
    }
    EXPECT_EQ(square_to_string(SQUARE_NONE), "xx");
    EXPECT_EQ(square_from_string("a1"), 0);
    EXPECT_EQ(square_from_string("h8"), 63);
    EXPECT_EQ(square_from_string("e3"), 20);
    // Only the first two characters count, so a square can be read from the front of a longer
    // text.
    EXPECT_EQ(square_from_string("e3 and more"), 20);
    EXPECT_LT(square_from_string("e"), 0);
    EXPECT_LT(square_from_string(""), 0);
}

TEST(PieceText, LettersBothWays) {
    // The colour codes come first, so 'b' stands for codes 1 and 7; reading it back gives the
    // black bishop, and 'W' gives PIECE_NONE.
    const std::string letters = "WbPpNnBbRrQqKkx";
    for (Piece p = 0; p <= PIECE_NONE; p++) EXPECT_EQ(piece_to_char(p), letters[p]);
    EXPECT_EQ(std::string(san_piece_letters), "WBPPNNBBRRQQKKx");

    const std::string fen_letters = "PpNnBbRrQqKk";
    for (int c = -128; c < 128; c++) {
        size_t at = fen_letters.find(char(c));
        // The letters follow the code order from WHITE_PAWN on: 'N' is at 2, hence WHITE_PAWN + 2,
        // the white knight.
        Piece expected = (c != 0 && at != std::string::npos) ? Piece(WHITE_PAWN + at) : PIECE_NONE;
        EXPECT_EQ(char_to_piece(char(c)), expected) << "character " << c;
    }
}

}  // namespace
