// Pawn entries worked out by hand: the structure score of both colours and
// the passed-pawn sets, from the pawns alone.
#include <gtest/gtest.h>

#include "tests/unit/eval_test_helpers.h"

namespace {

using namespace eval_test;

// Pawn structure scores and passed-pawn sets are compared with values worked out by hand. Each row
// gives a position and the expected White-minus-Black sums, and the parameterised test computes a
// pawn entry directly from the position, without a table lookup, before comparing its key, sums
// and both sets.
struct PawnCase {
    const char* what;
    const char* fen;
    int mg, eg;
    Bitboard white_passed, black_passed;
};

// The cast comes before the shift because squares reach past bit 31, where shifting a plain int
// would be undefined.
constexpr Bitboard sq(Square s) { return Bitboard(1) << s; }

// Being passed adds nothing to these sums: in the chain c2, d3 both pawns are passed and the score
// is 0, 0. Penalties of the two sides offset each other. With d2 held back by e5, the isolated
// black pawn gives +20, +20 and the backward d2 gives -16, -10, which leaves 4, 10.
const PawnCase pawn_cases[] = {
    {"no pawns", "4k3/8/8/8/8/8/8/4K3 w - -", 0, 0, 0, 0},
    {"start position", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 0, 0, 0, 0},
    {"lone pawn: isolated, open and passed", "4k3/8/8/8/3P4/8/8/4K3 w - -", -20, -20, sq(D4), 0},
    {"doubled isolated pawns", "4k3/8/8/8/3P4/3P4/8/4K3 w - -", -40, -60, sq(D4), 0},
    {"pawn chain: neither isolated nor backward", "4k3/8/8/8/8/3P4/2P5/4K3 w - -", 0, 0, sq(C2) | sq(D3), 0},
    {"candidate on c4, d2 may advance", "4k3/8/3p4/8/2P5/8/3P4/4K3 w - -", 20, 40, 0, 0},
    {"d2 held back by e5", "4k3/8/8/4p3/2P5/8/3P4/4K3 w - -", 4, 10, sq(C4), 0},
    {"d3 held back by e5 two ranks ahead", "4k3/8/8/4p3/2P5/3P4/8/4K3 w - -", 4, 10, sq(C4), 0},
    {"no candidate against an enemy pawn one rank ahead", "4k3/8/8/4p3/2PP4/8/8/4K3 w - -", 20, 20, sq(C4), 0},
    {"black structure is scored with the opposite sign", "4k3/8/3p4/3p4/8/8/8/4K3 w - -", 40, 60, 0, sq(D5)},
    {"backward pawn with its stop square blocked", "4k3/8/8/8/2Pp4/3P4/8/4K3 w - -", -8 + 10, -10 + 20, sq(C4), 0},
    {"candidate on the sixth rank", "4k3/1p6/2P5/1P6/8/8/8/4K3 w - -", 35 + 10, 70 + 20, 0, 0},
    // d3's only neighbour stands two ranks ahead, and d3 is past its second rank.
    {"pawn whose neighbour is two ranks ahead is backward", "4k3/8/8/2P5/8/3P4/8/4K3 w - -", -16, -10,
     sq(C5) | sq(D3), 0},
};

class PawnExample : public ::testing::TestWithParam<PawnCase> {};

TEST_P(PawnExample, EntryMatches) {
    const PawnCase& c = GetParam();
    auto pos = from_fen(c.fen);
    const PawnEntry e = pawns_of(*pos);
    EXPECT_EQ(e.key, pos->state->pawn_key);
    EXPECT_EQ(e.mg, c.mg);
    EXPECT_EQ(e.eg, c.eg);
    // Whole sets are compared, so an extra passed pawn fails as well as a missing one. Of two
    // doubled pawns only the front one is expected, d4 and not d3.
    EXPECT_EQ(e.passed[WHITE], c.white_passed);
    EXPECT_EQ(e.passed[BLACK], c.black_passed);
}

void PrintTo(const PawnCase& c, std::ostream* os) { *os << c.fen; }

INSTANTIATE_TEST_SUITE_P(Entries, PawnExample, ::testing::ValuesIn(pawn_cases));

}  // namespace
