// Material entries worked out by hand: kind, flags, side flags, scale
// factors, phase and balance, each computed from the piece counts alone.
#include <gtest/gtest.h>

#include "tests/unit/eval_test_helpers.h"

namespace {

using namespace eval_test;

// Hand-worked material entries are checked against what the evaluator computes. GoogleTest passes
// each row of the first table to the parameterised test, which builds the position from its FEN,
// computes the entry straight from it and compares the result field by field. A second, lighter
// table is walked by a plain loop and checks only which small ending the men are recognised as.
// The entries never go through a lookup table here, so a mismatch points at the computation
// itself.
struct MaterialCase {
    const char* what;
    const char* fen;
    EndgameKind kind;
    int flags;
    // Flags belong to the side they are indexed by, not to the side that causes them: in the queen
    // and rook row SIDE_KING_DANGER is expected on Black, who faces those pieces, and White has
    // none.
    int white_flags, black_flags;
    // One factor per side, from 0 to 16 in these rows. They are independent: with a queen against
    // the bare king White keeps 16 while Black gets 2.
    int white_scale, black_scale;
    // The expected phases fit (24 - w) * 256 / 24, rounded to nearest, where w counts 1 for a
    // knight or bishop, 2 for a rook and 4 for a queen on both sides together. Bare kings give
    // 256, a single queen 20 * 256 / 24 = 213, a queen each 171, and the start position has w = 24
    // and so phase 0.
    int phase, mg, eg;
};

constexpr int DANGER = SIDE_KING_DANGER;

// Sums are White minus Black and are left unfolded where that shows their parts. In the row with
// two bishops against a knight and two pawns, the middlegame sum is 652 for the bishops, plus 50
// and 30, minus 324 for the knight and 140 for the pawns, which makes 268; the endgame sum is 632
// + 70 + 30 - 314 - 180 = 238. A changed piece value therefore breaks many rows at once.
const MaterialCase material_cases[] = {
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", ENDGAME_NONE, 0, DANGER, DANGER, 16, 16, 0, 0, 0},
    {"kings only", "4k3/8/8/8/8/8/8/4K3 w - -", ENDGAME_KK, 0, 0, 0, 2, 2, 256, 0, 0},
    {"king and pawn against king", "4k3/8/8/8/8/8/4P3/4K3 w - -", ENDGAME_KPK, 0, SIDE_BISHOPS_PAWNS, 0, 16, 2, 256, 70, 90},
    {"queen against the bare king", "4k3/8/8/8/8/8/8/3QK3 w - -", ENDGAME_NONE, 0, 0, 0, 16, 2, 213, 975, 975},
    {"queen against queen", "3qk3/8/8/8/8/8/8/3QK3 w - -", ENDGAME_KQKQ, 0, 0, 0, 0, 0, 171, 0, 0},
    {"rook against rook", "r3k3/8/8/8/8/8/8/R3K3 w - -", ENDGAME_KRKR, 0, 0, 0, 0, 0, 213, 0, 0},
    {"two knights against a lone pawn", "4k3/4p3/8/8/8/8/8/1N2KN2 w - -", ENDGAME_NONE, 0, 0, SIDE_BISHOPS_PAWNS | SIDE_ONE_BISHOP_PAWNS, 1, 8,
     235, 648 - 70 + 30, 628 - 90 + 30},
    {"two knights against the bare king", "4k3/8/8/8/8/8/8/1N2KN2 w - -", ENDGAME_NONE, 0, 0, 0, 0, 2, 235, 648, 628},
    {"two knights against a bishop", "2b1k3/8/8/8/8/8/8/1N2KN2 w - -", ENDGAME_NONE, 0, 0, 0, 0, 0, 224, 322, 312},
    {"two bishops against a knight and pawns", "1n2k3/pp6/8/8/8/8/8/2B1KB2 w - -", ENDGAME_NONE, 0, 0, 0, 8, 16, 224,
     652 + 50 + 30 - 324 - 140, 632 + 70 + 30 - 314 - 180},
    {"bishop and three pawns against knight and four pawns", "1n2k3/pppp4/8/8/8/8/PPP5/2B1K3 w - -", ENDGAME_NONE, 0,
     SIDE_BISHOPS_PAWNS | SIDE_ONE_BISHOP_PAWNS, 0, 16, 16, 235, -70 + 2 + 30, -90 + 2 + 30},
    {"half the pieces gone", "r2qk3/pppppppp/8/8/8/8/PPPPPPPP/R2QK3 w - -", ENDGAME_NONE, 0, DANGER, DANGER, 16, 16, 128, 0, 0},
    {"three queens each", "qqq1k3/8/8/8/8/8/8/QQQ1K3 w - -", ENDGAME_NONE, 0, DANGER, DANGER, 16, 16, 0, 0, 0},
    {"opposite bishops with pawns", "7k/8/3p4/3P2b1/4P3/3B4/8/K7 w - -", ENDGAME_NONE, MATERIAL_OPPOSITE_BISHOPS,
     SIDE_BISHOPS_PAWNS | SIDE_ONE_BISHOP_PAWNS, SIDE_BISHOPS_PAWNS | SIDE_ONE_BISHOP_PAWNS, 16, 4, 235, 70, 90},
    {"bishops with pawns three apart", "7k/8/8/6b1/PPP5/3B4/8/K7 w - -", ENDGAME_NONE, 0,
     SIDE_BISHOPS_PAWNS | SIDE_ONE_BISHOP_PAWNS, 0, 16, 0, 235, 210, 270},
    {"knight and pawn against a rook", "r3k3/8/8/8/8/8/P7/1N2K3 w - -", ENDGAME_NONE, 0, SIDE_KNIGHT_PAWN, 0, 4, 2, 224,
     394 - 500 - 30, 404 - 500 - 30},
    {"two knights and a pawn against a bishop", "2b1k3/8/8/8/8/8/P7/1N2KN2 w - -", ENDGAME_NONE, 0, 0, 0, 4, 0, 224,
     70 + 648 - 326, 90 + 628 - 316},
    {"queen and rook against the bare king", "4k3/8/8/8/8/8/8/R2QK3 w - -", ENDGAME_NONE, 0, 0, DANGER, 16, 2, 192, 1475, 1475},
};

class MaterialExample : public ::testing::TestWithParam<MaterialCase> {};

TEST_P(MaterialExample, EntryMatches) {
    const MaterialCase& c = GetParam();
    auto pos = from_fen(c.fen);
    const MaterialEntry e = material_of(*pos);
    // The entry has to carry the key of the position it was computed from.
    EXPECT_EQ(e.key, pos->state->material_key);
    EXPECT_EQ(e.kind, c.kind);
    EXPECT_EQ(e.flags, c.flags);
    EXPECT_EQ(e.side_flags[WHITE], c.white_flags);
    EXPECT_EQ(e.side_flags[BLACK], c.black_flags);
    EXPECT_EQ(e.scale[WHITE], c.white_scale);
    EXPECT_EQ(e.scale[BLACK], c.black_scale);
    EXPECT_EQ(e.phase, c.phase);
    EXPECT_EQ(e.mg, c.mg);
    EXPECT_EQ(e.eg, c.eg);
}

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// MaterialCase. Without it a failing parameter would be printed as raw bytes.
void PrintTo(const MaterialCase& c, std::ostream* os) { *os << c.fen; }

INSTANTIATE_TEST_SUITE_P(Entries, MaterialExample, ::testing::ValuesIn(material_cases));

// Every small ending by its men: white's first, then black's.
struct KindCase {
    const char* fen;
    EndgameKind kind;
};

// Most kinds come in colour-swapped pairs, such as KBK and KKB, so a recogniser that mixes up the
// sides fails. The ENDGAME_NONE rows hold equally small sets of men that must not be recognised,
// such as a rook against the bare king. KK, KPK, KQKQ and KRKR are checked in material_cases
// instead.
const KindCase kind_cases[] = {
    {"4k3/8/8/8/8/8/8/2B1K3 w - -", ENDGAME_KBK},   {"2b1k3/8/8/8/8/8/8/4K3 w - -", ENDGAME_KKB},
    {"4k3/8/8/8/8/8/8/1N2K3 w - -", ENDGAME_KNK},   {"1n2k3/8/8/8/8/8/8/4K3 w - -", ENDGAME_KKN},
    {"4k3/4p3/8/8/8/8/8/4K3 w - -", ENDGAME_KKP},   {"4k3/8/8/8/8/8/8/R3K3 w - -", ENDGAME_NONE},
    {"4k3/1p6/8/8/8/8/8/3QK3 w - -", ENDGAME_KQKP}, {"3qk3/8/8/8/8/8/1P6/4K3 w - -", ENDGAME_KPKQ},
    {"4k3/1p6/8/8/8/8/8/R3K3 w - -", ENDGAME_KRKP}, {"r3k3/8/8/8/8/8/1P6/4K3 w - -", ENDGAME_KPKR},
    {"2b1k3/8/8/8/8/8/8/2B1K3 w - -", ENDGAME_KBKB}, {"4k3/1p6/8/8/8/8/8/2B1K3 w - -", ENDGAME_KBKP},
    {"2b1k3/8/8/8/8/8/1P6/4K3 w - -", ENDGAME_KPKB}, {"4k3/8/8/8/8/8/1P6/2B1K3 w - -", ENDGAME_KBPK},
    {"2b1k3/1p6/8/8/8/8/8/4K3 w - -", ENDGAME_KKBP}, {"1n2k3/8/8/8/8/8/8/1N2K3 w - -", ENDGAME_KNKN},
    {"4k3/1p6/8/8/8/8/8/1N2K3 w - -", ENDGAME_KNKP}, {"1n2k3/8/8/8/8/8/1P6/4K3 w - -", ENDGAME_KPKN},
    {"4k3/8/8/8/8/8/1P6/1N2K3 w - -", ENDGAME_KNPK}, {"1n2k3/1p6/8/8/8/8/8/4K3 w - -", ENDGAME_KKNP},
    {"r3k3/8/8/8/8/8/1P6/R3K3 w - -", ENDGAME_KRPKR}, {"r3k3/1p6/8/8/8/8/8/R3K3 w - -", ENDGAME_KRKRP},
    {"2b1k3/8/8/8/8/8/1P6/2B1K3 w - -", ENDGAME_KBPKB}, {"2b1k3/1p6/8/8/8/8/8/2B1K3 w - -", ENDGAME_KBKBP},
    {"4k3/1p6/8/8/8/8/1P6/4K3 w - -", ENDGAME_NONE},  {"r3k3/8/8/8/8/8/8/3QK3 w - -", ENDGAME_NONE},
    {"2b1k3/8/8/8/8/8/8/R3K3 w - -", ENDGAME_NONE},  {"1n2k3/8/8/8/8/8/8/2B1K3 w - -", ENDGAME_NONE},
    {"r3k3/8/8/8/8/8/1P6/1N2K3 w - -", ENDGAME_NONE}, {"4k3/8/8/8/8/8/8/R3K2R w - -", ENDGAME_NONE},
};

TEST(MaterialKind, SmallEndingsByTheirMen) {
    for (const KindCase& c : kind_cases) {
        auto pos = from_fen(c.fen);
        // EXPECT lets the loop go on after a mismatch, and the FEN tells which row failed.
        EXPECT_EQ(material_of(*pos).kind, c.kind) << c.fen;
    }
}

}  // namespace
