/*
 * Checks the opening and endgame values of psq_table in two ways: against a list of written-out
 * numbers, and against a second calculation that rebuilds the table from small profiles. The
 * tables are filled when a Position is constructed, so both tests create one before reading and do
 * not use it otherwise. White codes are two apart, with the matching black code one higher, and
 * the loops rely on that.
 */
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
            // s ^ 56 flips the three rank bits and keeps the file: e5 is 36 and becomes 28, which
            // is e4, so the black pawn on e5 is worth -25 against 25 for the white one on e4.
            for (Piece p = WHITE_PAWN; p <= WHITE_KING; p += 2)
                EXPECT_EQ(psq_table[p + 1][s][phase], -psq_table[p][s ^ 56][phase]);
        }
    }
}

}  // namespace

namespace {

// The whole table rebuilt from its rules: profiles by file and rank, a weight
// per piece, the fixed square adjustments, and black as white's rank mirror
// negated.
struct Profiles {
    // Raw weights, indexed from file a or rank 1; white_value scales them. The bishop, queen and
    // king_endgame rows serve for file and rank alike.
    int pawn_file[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
    int knight_centre[8] = {-4, -2, 0, 1, 1, 0, -2, -4};
    int knight_rank[8] = {-2, -1, 0, 1, 2, 3, 2, 1};
    int bishop[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
    int rook_file[8] = {-2, -1, 0, 1, 1, 0, -1, -2};
    int queen[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
    int king_rank[8] = {1, 0, -2, -3, -4, -5, -6, -7};
    int king_file[8] = {3, 4, 2, 0, 0, 2, 4, 3};
    int king_endgame[8] = {-3, -1, 0, 1, 1, 0, -1, -3};
};

struct Adjustment {
    Piece piece;
    const char* squares;  // names separated by blanks
    int opening;
};

// These count in the opening only. No square is listed twice for one piece: for the bishop, a1 and
// h1 have their own -6 and are left out of the diagonals, so a bishop on a1 gets 2 * (-3 - 3) - 6
// = -18.
const Adjustment adjustments[] = {
    {WHITE_PAWN, "d3 e3 d5 e5", 10},
    {WHITE_PAWN, "d4 e4", 20},
    {WHITE_KNIGHT, "a8 h8", -100},
    {WHITE_BISHOP, "b1 c1 d1 e1 f1 g1", -10},
    {WHITE_BISHOP, "a1 h1", -6},
    {WHITE_BISHOP, "b2 c3 d4 e5 f6 g7 h8 a8 b7 c6 d5 e4 f3 g2", 4},
    {WHITE_QUEEN, "a1 b1 c1 d1 e1 f1 g1 h1", -5},
};

int adjustment(Piece piece, int file, int rank) {
    int sum = 0;
    for (const Adjustment& a : adjustments) {
        if (a.piece != piece) continue;
        // Names are two characters long, so p[2] is a blank or the end of the string: a step of 3
        // reaches the next name, a step of 2 lands on the end and stops the loop.
        for (const char* p = a.squares; *p; p += p[2] ? 3 : 2)
            if (p[0] - 'a' == file && p[1] - '1' == rank) sum += a.opening;
    }
    return sum;
}

// Opening (phase 0) or endgame (phase 1) value of a white man.
int white_value(Piece piece, int file, int rank, int phase) {
    const Profiles p;
    const int r = rank, f = file;
    const bool opening = phase == 0;
    switch (piece) {
        case WHITE_PAWN:
            return opening ? 5 * p.pawn_file[f] + adjustment(piece, f, r) : 0;
        case WHITE_KNIGHT: {
            // For a knight on a8 this is 5 * (-4 - 4) = -40, which is also its endgame value; the
            // opening adds 5 * 1 for the rank and -100 for the corner, giving -135.
            int centre = 5 * (p.knight_centre[r] + p.knight_centre[f]);
            return opening ? centre + 5 * p.knight_rank[r] + adjustment(piece, f, r) : centre;
        }
        case WHITE_BISHOP:
            return opening ? 2 * (p.bishop[r] + p.bishop[f]) + adjustment(piece, f, r)
                           : 3 * (p.bishop[r] + p.bishop[f]);
        case WHITE_ROOK:
            return opening ? 3 * p.rook_file[f] : 0;
        case WHITE_QUEEN:
            return opening ? adjustment(piece, f, r) : 4 * (p.queen[r] + p.queen[f]);
        case WHITE_KING:
            // A king on g1 gets 10 * (1 + 4) = 50 in the opening and 12 * (-3 - 1) = -48 in the
            // endgame.
            return opening ? 10 * (p.king_rank[r] + p.king_file[f]) : 12 * (p.king_endgame[r] + p.king_endgame[f]);
        default:
            return 0;
    }
}

TEST(PsqTable, EveryEntryFollowsTheProfiles) {
    Position pos;  // builds the tables
    for (int phase = 0; phase < 2; phase++) {
        for (Square s = 0; s < 64; s++) {
            const int file = s % 8, rank = s / 8;
            EXPECT_EQ(psq_table[WHITE_PIECES][s][phase], 0);
            EXPECT_EQ(psq_table[BLACK_PIECES][s][phase], 0);
            for (Piece white = WHITE_PAWN; white <= WHITE_KING; white += 2) {
                EXPECT_EQ(psq_table[white][s][phase], white_value(white, file, rank, phase))
                    << piece_letters[white] << square_names[s] << " phase " << phase;
                // Black on this square: the white man on the same file, mirrored rank, negated.
                EXPECT_EQ(psq_table[white + 1][s][phase], -white_value(white, file, 7 - rank, phase))
                    << piece_letters[white + 1] << square_names[s] << " phase " << phase;
            }
        }
    }
}

}  // namespace
