#include <gtest/gtest.h>

#include "board/position.h"
#include "board/psq.h"

namespace {

TEST(PsqTable, ValuesOfSelectedSquares) {
    Position pos;  // builds the tables
    struct Case {
        Piece piece;
        Square square;
        int opening;
        int endgame;
    } cases[] = {
        {WHITE_PAWN, D4, 25, 0},    {WHITE_PAWN, E4, 25, 0},     {WHITE_PAWN, D3, 15, 0},
        {WHITE_PAWN, E5, 15, 0},    {WHITE_PAWN, A2, -15, 0},    {WHITE_KNIGHT, E4, 15, 10},
        {WHITE_KNIGHT, A1, -50, -40}, {WHITE_KNIGHT, A8, -135, -40}, {WHITE_KNIGHT, H8, -135, -40},
        {WHITE_BISHOP, A1, -18, -18}, {WHITE_BISHOP, B1, -18, -12}, {WHITE_BISHOP, D4, 8, 6},
        {WHITE_BISHOP, A8, -8, -18},  {WHITE_ROOK, A1, -6, 0},      {WHITE_ROOK, D1, 3, 0},
        {WHITE_ROOK, A7, -6, 0},      {WHITE_ROOK, D5, 3, 0},       {WHITE_QUEEN, A1, -5, -24},
        {WHITE_QUEEN, D4, 0, 8},      {WHITE_KING, G1, 50, -48},    {WHITE_KING, E1, 10, -24},
        {WHITE_KING, A1, 40, -72},    {WHITE_KING, E4, -30, 24},    {WHITE_KING, E8, -70, -24},
        {BLACK_PAWN, E5, -25, 0},     {BLACK_KNIGHT, A1, 135, 40},  {BLACK_KING, G8, -50, 48},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(psq_table[c.piece][c.square][0], c.opening) << piece_letters[c.piece] << square_names[c.square];
        EXPECT_EQ(psq_table[c.piece][c.square][1], c.endgame) << piece_letters[c.piece] << square_names[c.square];
    }
    for (Square s = 0; s < 64; s++) {
        EXPECT_EQ(psq_table[WHITE_PAWN][s][1], 0);
        for (int phase = 0; phase < 2; phase++) {
            EXPECT_EQ(psq_table[WHITE_PIECES][s][phase], 0);
            EXPECT_EQ(psq_table[BLACK_PIECES][s][phase], 0);
            for (Piece p = WHITE_PAWN; p <= WHITE_KING; p += 2)
                EXPECT_EQ(psq_table[p + 1][s][phase], -psq_table[p][s ^ 56][phase]);
        }
    }
}

}  // namespace
