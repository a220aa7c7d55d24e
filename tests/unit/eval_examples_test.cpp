// Worked positions for every evaluation term, one table: the whole score, the
// small-endgame recognisers, and each term's white-minus-black contribution
// on its own. Several fixtures differ from the natural ones by the side to
// move or one square, because the side not to move may not stand in check.
#include <gtest/gtest.h>

#include <climits>

#include "eval/endgames.h"
#include "search/search_thread.h"
#include "tests/unit/eval_test_helpers.h"

namespace {

using namespace eval_test;

enum class Term { EVALUATE, KNOWN, PIECES, PATTERNS, PASSED, KING_SAFETY, SCALE };

constexpr int NOT_RECOGNISED = INT_MIN;
constexpr int KEEP = -1;

struct Case {
    const char* what;
    Term term;
    const char* fen;
    int a, b;  // score and 0, opening and endgame sums, or white and black scale
    // Overrides for the term functions that read them; KEEP leaves the computed value.
    int white_flags = KEEP, black_flags = KEEP;
    int white_attackers = 0, white_units = 0;   // king safety: pieces aimed at the white king
    int black_attackers = KEEP, black_units = KEEP;  // eval_pieces: its count at the black king, checked
};

const Case cases[] = {
    // The whole evaluation.
    {"start position, white to move: the tempo", Term::EVALUATE, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 20, 0},
    {"start position, black to move: the tempo", Term::EVALUATE, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq -", 20, 0},
    {"kings alone", Term::EVALUATE, "4k3/8/8/8/8/8/8/4K3 w - -", 0, 0},
    {"queen against queen", Term::EVALUATE, "3qk3/8/8/8/8/8/8/3QK3 w - -", 0, 0},
    // The queen stands on d2 rather than e2, where it would check the king not to move.
    {"queen against the bare king, strong side to move", Term::EVALUATE, "8/8/8/4k3/8/8/3Q4/4K3 w - -", 1600, 0},
    {"queen against the bare king, bare king to move", Term::EVALUATE, "8/8/8/4k3/8/8/4Q3/4K3 b - -", -1600, 0},
    {"king and pawn against king goes through every term", Term::EVALUATE, "4k3/8/8/8/8/8/4P3/4K3 w - -", 85, 0},
    {"both scale factors 0", Term::EVALUATE, "4k3/8/8/3b4/8/8/3N4/4K3 w - -", 0, 0},

    // Endgames of up to four men.
    {"bare kings", Term::KNOWN, "4k3/8/8/8/8/8/8/4K3 b - -", 0, 0},
    {"knight alone", Term::KNOWN, "4k3/8/8/8/8/8/8/1N2K3 w - -", 0, 0},
    {"bishop alone", Term::KNOWN, "4k3/8/8/8/8/8/8/2b1K3 w - -", 0, 0},
    {"two knights", Term::KNOWN, "4k3/8/8/8/8/8/8/1N2KN2 w - -", 0, 0},
    {"knight against knight", Term::KNOWN, "1n2k3/8/8/8/8/8/8/1N2K3 w - -", 0, 0},
    {"bishop against bishop", Term::KNOWN, "2b1k3/8/8/8/8/8/8/2B1K3 w - -", 0, 0},
    {"rook against rook", Term::KNOWN, "r3k3/8/8/8/8/8/8/R3K3 w - -", 0, 0},
    {"queen against queen", Term::KNOWN, "3qk3/8/8/8/8/8/8/3QK3 b - -", 0, 0},
    {"king and pawn against king", Term::KNOWN, "4k3/8/8/8/8/8/4P3/4K3 w - -", NOT_RECOGNISED, 0},
    {"a pawn each", Term::KNOWN, "4k3/4p3/8/8/8/8/4P3/4K3 w - -", NOT_RECOGNISED, 0},
    {"bishop against knight", Term::KNOWN, "1n2k3/8/8/8/8/8/8/2B1K3 w - -", NOT_RECOGNISED, 0},
    {"rook against bishop", Term::KNOWN, "2b1k3/8/8/8/8/8/8/R3K3 w - -", NOT_RECOGNISED, 0},
    {"queen against knight", Term::KNOWN, "1n2k3/8/8/8/8/8/8/3QK3 w - -", NOT_RECOGNISED, 0},
    {"KQK, strong side to move", Term::KNOWN, "8/8/8/4k3/8/8/3Q4/4K3 w - -", 1600, 0},
    {"KQK, bare king to move", Term::KNOWN, "8/8/8/4k3/8/8/4Q3/4K3 b - -", -1600, 0},
    {"KQK, queen next to the bare king and unguarded", Term::KNOWN, "8/8/8/4k3/4Q3/8/8/K7 b - -", 0, 0},
    {"KQK, queen next to the bare king and guarded", Term::KNOWN, "8/8/8/4k3/4Q3/3K4/8/8 b - -", -1670, 0},
    {"KRK, strong side to move", Term::KNOWN, "8/8/8/4k3/8/8/8/R3K3 w - -", 1125, 0},
    {"KRK, bare king to move", Term::KNOWN, "8/8/8/4k3/8/8/8/R3K3 b - -", -1125, 0},
    {"KRK, the bare king takes the rook", Term::KNOWN, "8/8/8/3Rk3/8/8/8/7K b - -", 0, 0},
    // The rook stands on d6 rather than d5, where it would check the king not to move.
    {"KRK, rook next to the bare king, strong side to move", Term::KNOWN, "8/8/3R4/4k3/8/8/8/7K w - -", 1125, 0},
    {"KBNK, strong side to move", Term::KNOWN, "4k3/8/8/8/8/8/8/1NB1K3 w - -", 844, 0},
    {"KBNK, bare king to move", Term::KNOWN, "4k3/8/8/8/8/8/8/1NB1K3 b - -", -844, 0},
    {"KBNK, light bishop drives to a8 or h1", Term::KNOWN, "4k3/8/8/8/8/8/8/1N2KB2 w - -", 1299 - 70 * 4 - 35 * 7, 0},
    {"KBBK, strong side to move", Term::KNOWN, "4k3/8/8/8/8/8/8/2B1KB2 w - -", 706, 0},
    {"KBBK, bishops of one colour", Term::KNOWN, "4k3/8/8/8/8/8/8/2B1K1B1 w - -", 0, 0},
    {"KBBK, the bare king takes an unguarded bishop", Term::KNOWN, "8/4k3/4B3/8/8/8/8/2B1K3 b - -", 0, 0},
    {"KBNK, the bare king takes an unguarded knight", Term::KNOWN, "8/8/8/4k3/4N3/8/8/2B4K b - -", 0, 0},
    {"KRRK, strong side to move", Term::KNOWN, "8/8/8/4k3/8/8/8/R3K2R w - -", 2345, 0},
    {"KRRK, bare king to move", Term::KNOWN, "8/8/8/4k3/8/8/8/R3K2R b - -", -2345, 0},
    {"KQRK", Term::KNOWN, "8/8/8/4k3/8/8/8/R2QK3 w - -", 2575, 0},
    {"KQQK", Term::KNOWN, "8/8/8/4k3/8/8/8/3QKQ2 w - -", 2645, 0},
    {"KQQK, black is the strong side", Term::KNOWN, "3qkq2/8/8/8/4K3/8/8/8 b - -", 2645, 0},

    // eval_pieces alone.
    {"knight with eight free squares", Term::PIECES, "4k3/8/8/8/4N3/8/8/4K3 w - -", 16, 16},
    {"knight outpost on e5, attacking the king", Term::PIECES, "4k3/8/8/4N3/3P4/8/8/4K3 w - -", 28, 16,
     KEEP, KEEP, 0, 0, 1, 1},
    {"knight outpost with two defenders", Term::PIECES, "4k3/8/8/4N3/3P1P2/8/8/4K3 w - -", 38, 16},
    {"rook on an open file", Term::PIECES, "4k3/8/8/8/8/8/8/R3K3 w - -", 16, 22},
    {"rook behind its own pawn", Term::PIECES, "4k3/8/8/8/8/8/P7/R3K3 w - -", -18, -26},
    {"rook on a half-open file", Term::PIECES, "4k3/p7/8/8/8/8/8/R3K3 w - -", 4, 8},
    // Black to move: the rook on e1 checks the black king.
    {"rook on the king's file when that king is in danger", Term::PIECES, "4k3/8/8/8/8/8/8/4RK2 b - -", 38, 26,
     KEEP, SIDE_KING_DANGER, 0, 0, 1, 2},
    {"rook on the seventh, king on the eighth", Term::PIECES, "4k3/R7/8/8/8/8/8/4K3 w - -", 48, 78},
    {"rook on the seventh, pawn on the seventh", Term::PIECES, "8/R6p/4k3/8/8/8/8/4K3 w - -", 48, 78},
    {"queen near the king", Term::PIECES, "4k3/8/8/8/3Q4/8/8/4K3 w - -", 5, 5, KEEP, KEEP, 0, 0, 1, 4},
    {"queen on the seventh, king on the eighth", Term::PIECES, "4k3/Q7/8/8/8/8/8/4K3 w - -", 23, 25,
     KEEP, KEEP, 0, 0, 1, 4},
    {"rook next to the file of a king in danger", Term::PIECES, "4k3/8/8/8/8/8/8/3R1K2 w - -", 28, 26,
     KEEP, SIDE_KING_DANGER, 0, 0, 1, 2},
    // The rook reaches e6 in the zone; with that pawn lifted it reaches e7.
    {"rook aimed at the king through a man in its zone", Term::PIECES, "4k3/8/4p3/8/8/8/8/K3R3 w - -", 8, 16,
     KEEP, KEEP, 0, 0, 1, 2},
    // Thirteen free squares: 5 x (13 - 6).
    {"bishop mobility", Term::PIECES, "4k3/8/8/8/3B4/8/8/4K3 w - -", 35, 35, KEEP, KEEP, 0, 0, 0, 0},
    // The bishop reaches c6 in the zone; with that pawn lifted it reaches d7.
    // Five squares: 5 x (5 - 6).
    {"bishop aimed at the king through a man in its zone", Term::PIECES, "4k3/8/2p5/8/B7/8/8/4K3 w - -", -5, -5,
     KEEP, KEEP, 0, 0, 1, 1},
    // The same along the queen's diagonal; nearness 10 - 4 - 4.
    {"queen aimed at the king through a man in its zone", Term::PIECES, "4k3/8/2p5/8/Q7/8/8/4K3 w - -", 2, 2,
     KEEP, KEEP, 0, 0, 1, 4},
    // Eight free squares, one defender on the sixth rank (5), enemy half 2 x 1.
    {"knight outpost on the sixth rank", Term::PIECES, "k7/8/4N3/3P4/8/8/8/4K3 w - -", 16 + 5 + 2, 16,
     KEEP, KEEP, 0, 0, 0, 0},
    // Knights in the enemy half with 6, 8 and 4 free squares, then one more
    // with 6, with 3 and with 2; the half's weight times the count goes to the opening.
    {"three pieces in the enemy half", Term::PIECES, "8/8/8/1N2N2N/8/8/8/k6K w - -", 24 + 8 * 3, 24},
    {"four pieces in the enemy half", Term::PIECES, "8/4N3/8/1N2N2N/8/8/8/k6K w - -", 32 + 12 * 4, 32},
    {"five pieces in the enemy half", Term::PIECES, "1N6/4N3/8/1N2N2N/8/8/8/k6K w - -", 28 + 15 * 5, 28},
    {"six pieces in the enemy half", Term::PIECES, "1N5N/4N3/8/1N2N2N/8/8/8/k6K w - -", 20 + 20 * 6, 20},

    // eval_patterns alone.
    {"two trapped bishops on one wing count once", Term::PATTERNS, "1B2k3/B1p5/1p6/8/8/8/8/4K3 w - -", -100, -100},
    {"white bishop trapped on a7", Term::PATTERNS, "4k3/B7/1p6/8/8/8/8/4K3 w - -", -100, -100},
    {"white bishop trapped on g8", Term::PATTERNS, "4k1B1/5p2/8/8/8/8/8/4K3 w - -", -100, -100},
    {"black bishop trapped on b1", Term::PATTERNS, "4k3/8/8/8/8/8/2P5/1b2K3 w - -", 100, 100},
    {"black bishop trapped on h2", Term::PATTERNS, "4k3/8/8/8/8/6P1/7b/4K3 w - -", 100, 100},
    {"white bishop on a6 against b5", Term::PATTERNS, "4k3/8/B7/1p6/8/8/8/4K3 w - -", -50, -50},
    {"white bishop on h6 against g5", Term::PATTERNS, "4k3/8/7B/6p1/8/8/8/4K3 w - -", -50, -50},
    {"black bishop on a3 against b4", Term::PATTERNS, "4k3/8/8/8/1P6/b7/8/4K3 w - -", 50, 50},
    {"black bishop on h3 against g4", Term::PATTERNS, "4k3/8/8/8/6P1/7b/8/4K3 w - -", 50, 50},
    {"white bishop behind the blocked d-pawn", Term::PATTERNS, "4k3/8/8/8/8/3p4/3P4/2B1K3 w - -", -50, 0},
    {"white bishop behind the blocked e-pawn", Term::PATTERNS, "4k3/8/8/8/8/4N3/4P3/4KB2 w - -", -50, 0},
    {"black bishop behind the blocked d-pawn", Term::PATTERNS, "2b1k3/3p4/3P4/8/8/8/8/4K3 w - -", 50, 0},
    {"black bishop behind the blocked e-pawn", Term::PATTERNS, "4kb2/4p3/4n3/8/8/8/8/4K3 w - -", 50, 0},
    {"white king b1 shuts in the a1 rook", Term::PATTERNS, "4k3/8/8/8/8/8/8/RK6 w - -", -50, 0},
    {"white king g1 shuts in the h2 rook", Term::PATTERNS, "4k3/8/8/8/8/8/7R/6K1 w - -", -50, 0},
    {"black king c8 shuts in the b8 rook", Term::PATTERNS, "1rk5/8/8/8/8/8/8/4K3 w - -", 50, 0},
    {"black king f8 shuts in the h7 rook", Term::PATTERNS, "5k2/7r/8/8/8/8/8/4K3 w - -", 50, 0},

    // eval_passed_pawns alone.
    {"passed pawn on the sixth, kings far and near", Term::PASSED, "4k3/8/4P3/8/8/8/8/4K3 w - -", 90, 25},
    {"its colour mirror", Term::PASSED, "4k3/8/8/8/8/4p3/8/4K3 w - -", -90, -25},
    {"passed pawn on the second rank", Term::PASSED, "8/4k3/8/8/8/8/4P3/4K3 w - -", 0, 5},
    {"two passed pawns side by side", Term::PASSED, "8/4k3/8/3PP3/8/8/8/4K3 w - -", 90, 205},
    {"a white rook off the pawn's file", Term::PASSED, "4k3/8/8/4P3/8/8/8/R3K3 w - -", 45, 50},
    // White to move: the black rook on h1 checks the white king.
    {"a black rook off the pawn's file", Term::PASSED, "4k3/8/8/4P3/8/8/8/4K2r w - -", 45, 50},
    {"a black rook behind the pawn makes the whole path unsafe", Term::PASSED, "k7/8/8/8/4P3/7K/8/4r3 w - -", 15, 46},
    {"passed pawn whose whole path is defended", Term::PASSED, "R7/R7/4P3/8/8/8/8/1k5K w - -", 90, 259},
    {"passed pawn whose attacked path square is defended", Term::PASSED, "R6r/R7/4P3/8/8/8/8/1k4K1 w - -", 90, 235},
    {"passed pawn with a friendly pawn one rank behind", Term::PASSED, "4k3/8/8/8/8/4P3/3P4/4K3 w - -", 0, 21},

    // eval_king_safety alone: white in danger, black not.
    {"full shield", Term::KING_SAFETY, "k2q4/8/8/8/8/8/5PPP/6K1 w - -", -11, 0, SIDE_KING_DANGER, 0},
    {"shield pawn on h3", Term::KING_SAFETY, "k2q4/8/8/8/8/7P/5PP1/6K1 w - -", -11, 0, SIDE_KING_DANGER, 0},
    {"no shield", Term::KING_SAFETY, "k2q4/8/8/8/8/8/8/6K1 w - -", -144, 0, SIDE_KING_DANGER, 0},
    {"storming pawn on g4", Term::KING_SAFETY, "k2q4/8/8/8/6p1/8/5PPP/6K1 w - -", -51, 0, SIDE_KING_DANGER, 0},
    {"three attackers with six units", Term::KING_SAFETY, "k2q4/8/8/8/8/8/5PPP/6K1 w - -", -101, 0,
     SIDE_KING_DANGER, 0, 3, 6},
    {"two attackers with four units", Term::KING_SAFETY, "k2q4/8/8/8/8/8/5PPP/6K1 w - -", -51, 0,
     SIDE_KING_DANGER, 0, 2, 4},
    {"king in the centre that may still castle short", Term::KING_SAFETY, "k2q4/8/8/8/8/8/5PPP/4K2R w K -", -59, 0,
     SIDE_KING_DANGER, 0},
    {"king in the centre without castling rights", Term::KING_SAFETY, "k2q4/8/8/8/8/8/5PPP/4K2R w - -", -108, 0,
     SIDE_KING_DANGER, 0},
    {"king in the centre that may still castle long", Term::KING_SAFETY, "k2q4/8/8/8/8/8/PPP5/R3K3 w Q -", -77, 0,
     SIDE_KING_DANGER, 0},
    {"shield pawns level with the king count", Term::KING_SAFETY, "k2q4/8/8/8/8/6P1/5PKP/8 w - -", -22, 0,
     SIDE_KING_DANGER, 0},

    // eval_scale_factors: white's and black's factor after the board rules.
    {"many men on both sides", Term::SCALE, "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 16, 16},
    {"rook pawn with the wrong bishop", Term::SCALE, "7k/8/8/7P/8/8/2B5/4K3 w - -", 0, 2},
    {"rook pawn with the right bishop", Term::SCALE, "7k/8/8/7P/8/8/3B4/4K3 w - -", 16, 2},
    {"queen against a7 pawn, queen side to move", Term::SCALE, "8/8/8/8/8/6K1/pk6/4Q3 w - -", 1, 1},
    {"queen against a7 pawn, pawn side to move", Term::SCALE, "8/8/8/8/8/6K1/pk6/4Q3 b - -", 1, 1},
    {"queen against a7 pawn, king close enough", Term::SCALE, "8/8/8/8/4K3/8/pk6/4Q3 w - -", 16, 16},
    {"queen against a7 pawn, king close but pawn side to move", Term::SCALE, "8/8/8/8/4K3/8/pk6/4Q3 b - -", 1, 1},
    {"queen against c7 pawn, queen side to move", Term::SCALE, "8/8/8/8/8/6K1/1kp5/4Q3 w - -", 1, 1},
    {"queen against c7 pawn, pawn side to move", Term::SCALE, "8/8/8/8/8/6K1/1kp5/4Q3 b - -", 1, 1},
    {"rook against an escorted pawn", Term::SCALE, "7K/8/8/8/1pk5/8/8/7R w - -", 1, 1},
    {"knight against a pawn, guarding its path", Term::SCALE, "8/8/8/3k4/3p4/8/5N2/6K1 w - -", 0, 1},
    // Black to move: the pawn on a7 checks the black king.
    {"knight and rook pawn against the cornered king", Term::SCALE, "1k6/P7/8/8/8/8/8/4K1N1 b - -", 1, 1},
    {"rook and pawn against rook, king on the queening square", Term::SCALE, "3k3r/8/3K4/3P4/8/8/8/R7 w - -", 1, 1},
    {"rook and pawn against rook, rook on the short side", Term::SCALE, "r2k4/8/3K4/3P4/8/8/8/R7 w - -", 16, 2},
    {"opposite-coloured bishops", Term::SCALE, "7k/8/3p4/3P2b1/4P3/3B4/8/K7 w - -", 8, 4},
    // Ten men each skip every board rule; nine on one side let the bishops count.
    {"opposite-coloured bishops, ten men each", Term::SCALE, "2b1k3/pppppppp/8/8/8/8/PPPPPPPP/2B1K3 w - -", 16, 16},
    {"opposite-coloured bishops, ten men and nine", Term::SCALE, "2b1k3/ppppppp1/8/8/8/8/PPPPPPPP/2B1K3 w - -", 8, 8},
    // Further board rules.
    {"king blockades the pawn on a square the bishop cannot reach", Term::SCALE, "1n6/1k6/8/1P6/8/8/8/2B1K3 w - -", 1, 0},
    {"king in front of the pawn on the bishop's colour", Term::SCALE, "1n6/1k6/8/1P6/8/8/8/3BK3 w - -", 4, 0},
    {"king in front of knight and pawn", Term::SCALE, "4k3/8/8/4b3/8/4P3/4N3/7K w - -", 1, 0},
    {"king in front of knight and pawn on the seventh", Term::SCALE, "4k3/4P3/8/4b3/8/8/4N3/7K w - -", 4, 0},
    // Black to move: the bishop checks the black king.
    {"bishop sees the queening square past the pawn's king", Term::SCALE, "8/8/8/8/4B3/3k4/1p6/7K b - -", 0, 1},
    {"bishop off the pawn's path", Term::SCALE, "8/8/8/7B/8/1k6/1p6/3K4 w - -", 0, 8},
    // Black to move: the knight checks the black king.
    {"knight that reaches only the queening corner", Term::SCALE, "8/8/8/8/8/pN6/8/k1K5 b - -", 0, 8},
    {"opposite bishop covers the pawn's path", Term::SCALE, "3b4/8/2k5/8/1P6/2K5/8/3B4 b - -", 1, 0},
    {"bishops of one colour", Term::SCALE, "4k3/8/8/3b4/3PB3/8/8/4K3 w - -", 4, 0},
    {"rook and pawn against rook, king in front of the pawn", Term::SCALE, "8/2k5/8/2P5/8/2K5/8/R6r w - -", 1, 1},
    {"rook and pawn on the seventh, own king far", Term::SCALE, "2R5/2P3k1/8/2r5/8/8/3K4/8 w - -", 1, 1},
    {"rook and pawn on the seventh, own king near", Term::SCALE, "2R5/2P3k1/3K4/2r5/8/8/8/8 w - -", 16, 2},
    {"rook and pawn on the seventh, defending rook low", Term::SCALE, "2R5/2P3k1/4K3/8/8/8/2r5/8 w - -", 1, 1},
    // Queen side to move in the next three. In the first two the queen's line
    // to the pawn's king is blocked by its own king; the line counts on the
    // empty board all the same.
    {"queen against c7 pawn, king on b7 in the queen's line", Term::SCALE, "8/1KP5/8/8/1k6/8/8/1q6 b - -", 16, 16},
    {"queen against c7 pawn, king on d7 in the queen's line", Term::SCALE, "8/2PK4/8/8/8/3k4/8/3q4 b - -", 16, 16},
    {"queen against c7 pawn, king on e7, queen off the d-file", Term::SCALE, "8/2P1K3/8/8/8/8/8/k6q b - -", 16, 16},
    // Queen against a white pawn on a7 with its king on a8, c7 or c8:
    // t = 4; with the queen side to move only while the queen is on the
    // b-file, whichever of the three squares the king holds.
    {"queen against a7 pawn, king a8, distance 5", Term::SCALE, "K7/P7/8/8/8/5k2/8/6q1 w - -", 1, 1},
    {"queen against a7 pawn, king a8, distance 4", Term::SCALE, "K7/P7/8/8/4k3/8/8/6q1 w - -", 16, 16},
    {"queen against a7 pawn, king a8, queen on b1 to move, distance 5", Term::SCALE, "K7/P7/8/8/8/5k2/8/1q6 b - -", 1, 1},
    {"queen against a7 pawn, king a8, queen on b1 to move, distance 4", Term::SCALE, "K7/P7/8/8/4k3/8/8/1q6 b - -", 16, 16},
    {"queen against a7 pawn, king a8, queen off the b-file to move", Term::SCALE, "K7/P7/8/8/8/5k2/8/2q5 b - -", 16, 16},
    {"queen against a7 pawn, king c7", Term::SCALE, "8/P1K5/8/8/8/5k2/8/6q1 w - -", 1, 1},
    {"queen against a7 pawn, king c8, queen on b1 to move", Term::SCALE, "2K5/P7/8/8/8/5k2/8/1q6 b - -", 1, 1},
    {"queen against a7 pawn, king c8, queen on a8", Term::SCALE, "q1K5/P7/8/8/8/5k2/8/8 w - -", 16, 16},
    // Queen against a white pawn on c7 with its king on c8: t = 4, or 5 with the queen side to move.
    {"queen against c7 pawn, king c8, distance 5", Term::SCALE, "2K5/2P5/8/8/8/7k/8/7q w - -", 1, 1},
    {"queen against c7 pawn, king c8, distance 4", Term::SCALE, "2K5/2P5/8/8/6k1/8/8/7q w - -", 16, 16},
    {"queen against c7 pawn, king c8, queen side to move, distance 6", Term::SCALE, "2K5/2P5/8/8/8/8/7k/7q b - -", 1, 1},
    {"queen against c7 pawn, king c8, queen side to move, distance 5", Term::SCALE, "2K5/2P5/8/8/8/7k/8/7q b - -", 16, 16},
    // Queen against a white pawn on c7 with its king on a7 or a8: t = 3; with
    // the queen side to move only while the queen is on the b-file; never with the queen on c8.
    {"queen against c7 pawn, king a7, distance 4", Term::SCALE, "8/K1P5/8/8/6k1/8/8/7q w - -", 1, 1},
    {"queen against c7 pawn, king a7, distance 3", Term::SCALE, "8/K1P5/8/5k2/8/8/8/7q w - -", 16, 16},
    {"queen against c7 pawn, king a8, queen on c8", Term::SCALE, "K1q5/2P5/8/8/6k1/8/8/8 w - -", 16, 16},
    {"queen against c7 pawn, king a8, queen on b1 to move", Term::SCALE, "K7/2P5/8/8/6k1/8/8/1q6 b - -", 1, 1},
    {"queen against c7 pawn, king a8, queen off the b-file to move", Term::SCALE, "K7/2P5/8/8/6k1/8/8/3q4 b - -", 16, 16},
    {"rook against a rook pawn with its king in front", Term::SCALE, "7k/8/K7/P7/8/8/8/7r w - -", 8, 16},
    {"rook against a pawn, king two files off, rook not between", Term::SCALE, "8/8/8/2P1K3/8/8/8/r6k b - -", 8, 16},
    {"rook against a pawn, its king on the queening square", Term::SCALE, "2K5/2P1k3/8/8/8/8/8/2r5 w - -", 8, 16},
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.fen; }

class EvalExample : public ::testing::TestWithParam<Case> {};

MaterialEntry entry_with_overrides(const Position& pos, const Case& c) {
    MaterialEntry entry = material_of(pos);
    if (c.white_flags != KEEP) entry.side_flags[WHITE] = SideFlags(c.white_flags);
    if (c.black_flags != KEEP) entry.side_flags[BLACK] = SideFlags(c.black_flags);
    return entry;
}

TEST_P(EvalExample, MatchesWorkedValue) {
    const Case& c = GetParam();
    auto pos = from_fen(c.fen);
    switch (c.term) {
        case Term::EVALUATE: {
            static SearchThread thread;
            EXPECT_EQ(evaluate(*pos, thread), c.a);
            break;
        }
        case Term::KNOWN: {
            int score = NOT_RECOGNISED;
            bool recognised = eval_known_endgame(*pos, score);
            EXPECT_EQ(recognised, c.a != NOT_RECOGNISED);
            EXPECT_EQ(score, c.a);
            break;
        }
        case Term::PIECES: {
            EvalScratch scratch;
            EXPECT_EQ(pieces_sums(*pos, entry_with_overrides(*pos, c), &scratch), (Sums{c.a, c.b}));
            if (c.black_attackers != KEEP) {
                EXPECT_EQ(scratch.attackers[BLACK], c.black_attackers);
                EXPECT_EQ(scratch.attack_units[BLACK], c.black_units);
            }
            break;
        }
        case Term::PATTERNS:
            EXPECT_EQ(patterns_sums(*pos), (Sums{c.a, c.b}));
            break;
        case Term::PASSED:
            EXPECT_EQ(passed_sums(*pos), (Sums{c.a, c.b}));
            break;
        case Term::KING_SAFETY: {
            EvalScratch scratch = fresh_scratch();
            scratch.attackers[WHITE] = c.white_attackers;
            scratch.attack_units[WHITE] = c.white_units;
            eval_king_safety(*pos, scratch, entry_with_overrides(*pos, c));
            EXPECT_EQ((Sums{scratch.mg, scratch.eg}), (Sums{c.a, c.b}));
            break;
        }
        case Term::SCALE:
            EXPECT_EQ(scale_factors(*pos), (Scales{c.a, c.b}));
            break;
    }
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    std::string name = std::to_string(info.index) + "_";
    for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(WorkedPositions, EvalExample, ::testing::ValuesIn(cases), case_name);

}  // namespace

namespace {

TEST(EndgameSquares, NormalisedSoThePawnRunsUpTheQueenSide) {
    // Black pawn on g2: files mirrored (g to b) and ranks mirrored.
    auto pos = eval_test::from_fen("8/8/8/8/8/6k1/6p1/R3K3 w - -");
    Square list[ENDGAME_SQUARE_LIST_SIZE];
    collect_endgame_squares(*pos, list, BLACK);
    const Square expected[] = {B7, B6, H8, D8, SQUARE_NONE};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(list[i], expected[i]) << i;
}

TEST(EndgameSquares, ListHoldsEveryManOfAFullBoard) {
    auto pos = eval_test::from_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -");
    Square list[ENDGAME_SQUARE_LIST_SIZE];
    collect_endgame_squares(*pos, list, WHITE);
    EXPECT_EQ(list[0], A2);   // white pawns first
    EXPECT_EQ(list[15], E1);  // the white king closes white's men
    EXPECT_EQ(list[16], A7);  // then black's pawns
    EXPECT_EQ(list[31], E8);
    EXPECT_EQ(list[32], SQUARE_NONE);
}

}  // namespace
