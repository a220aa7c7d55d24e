// Colour-flip symmetry: a position and its colour mirror must score exactly
// alike from the side to move's view, and every term's white-minus-black
// sums must negate. Any asymmetric table entry, rank arithmetic or rounding
// of a negative number shows up here.
#include <gtest/gtest.h>

#include "eval/endgames.h"
#include "search/search_thread.h"
#include "tests/unit/eval_corpus.h"

namespace {

using namespace eval_test;

// Positions from a corpus are evaluated together with their colour mirrors. One test compares
// final scores and known-endgame results; the other collects the terms one by one into a TermSums
// and checks that sums negate while per-side values change places. Square sets must also be turned
// over, which the byte swap does by reversing the eight ranks, one byte each.
Bitboard flip(Bitboard b) { return __builtin_bswap64(b); }

// Each term's sums, and what the terms pass to one another.
struct TermSums {
    Sums material, psq, pawns, patterns, pieces, king_safety, passed;
    int phase;
    // The first pair is copied from the material entry, the second is what eval_scale_factors
    // leaves in the scratch, so a mismatch shows which stage broke the symmetry.
    int material_scale[2], scale[2];
    int side_flags[2], flags;
    Bitboard passed_sets[2], attacked[2];
    int attackers[2], attack_units[2];
};

TermSums term_sums(const Position& pos) {
    TermSums t;
    const MaterialEntry m = material_of(pos);
    t.material = {m.mg, m.eg};
    t.phase = m.phase;
    t.flags = m.flags;
    for (Color c : {WHITE, BLACK}) {
        t.material_scale[c] = m.scale[c];
        t.side_flags[c] = m.side_flags[c];
    }
    t.psq = {pos.state->psq_mg, pos.state->psq_eg};
    const PawnEntry p = pawns_of(pos);
    t.pawns = {p.mg, p.eg};
    t.passed_sets[WHITE] = p.passed[WHITE];
    t.passed_sets[BLACK] = p.passed[BLACK];
    t.patterns = patterns_sums(pos);

    EvalScratch scratch = fresh_scratch();
    eval_scale_factors(pos, scratch, m);
    t.scale[WHITE] = scratch.scale[WHITE];
    t.scale[BLACK] = scratch.scale[BLACK];
    eval_pieces(pos, scratch, m);
    // The piece sums are saved before the scratch is reused for the next term.
    t.pieces = {scratch.mg, scratch.eg};
    for (Color c : {WHITE, BLACK}) {
        t.attacked[c] = scratch.attacked[c];
        t.attackers[c] = scratch.attackers[c];
        t.attack_units[c] = scratch.attack_units[c];
    }
    // Only the sums are cleared. The attacked sets and attacker counts from eval_pieces must stay,
    // because the king safety and passed pawn terms work on them.
    scratch.mg = scratch.eg = 0;
    eval_king_safety(pos, scratch, m);
    t.king_safety = {scratch.mg, scratch.eg};
    scratch.mg = scratch.eg = 0;
    eval_passed_pawns(pos, scratch, p);
    t.passed = {scratch.mg, scratch.eg};
    return t;
}

Sums negated(const Sums& s) { return {-s.mg, -s.eg}; }

TEST(EvalSymmetry, MirrorScoresAlike) {
    static SearchThread thread;
    ASSERT_FALSE(fixture_fens().empty());
    for (const std::string& fen : corpus_fens()) {
        SCOPED_TRACE(fen);
        auto pos = from_fen(fen);
        auto mirror = mirror_of(*pos);
        // Equal, not negated: the score is from the side to move's view, and the mirror swaps that
        // side too.
        ASSERT_EQ(evaluate(*pos, thread), evaluate(*mirror, thread));

        // The starting values differ on purpose of the check below: if an ending were reported as
        // known without a score being written, the comparison would fail.
        int score = 12345, mirror_score = 54321;
        bool known = eval_known_endgame(*pos, score);
        ASSERT_EQ(known, eval_known_endgame(*mirror, mirror_score));
        if (known) {
            ASSERT_EQ(score, mirror_score);
        }
    }
}

TEST(EvalSymmetry, EveryTermNegates) {
    for (const std::string& fen : corpus_fens()) {
        SCOPED_TRACE(fen);
        auto pos = from_fen(fen);
        auto mirror = mirror_of(*pos);
        const TermSums a = term_sums(*pos), b = term_sums(*mirror);

        // These sums are White minus Black, so swapping the colours must turn (70, 90) into (-70,
        // -90).
        ASSERT_EQ(a.material, negated(b.material));
        ASSERT_EQ(a.psq, negated(b.psq));
        ASSERT_EQ(a.pawns, negated(b.pawns));
        ASSERT_EQ(a.patterns, negated(b.patterns));
        ASSERT_EQ(a.pieces, negated(b.pieces));
        ASSERT_EQ(a.king_safety, negated(b.king_safety));
        ASSERT_EQ(a.passed, negated(b.passed));

        ASSERT_EQ(a.phase, b.phase);
        ASSERT_EQ(a.flags, b.flags);
        for (Color c : {WHITE, BLACK}) {
            // c ^ 1 is the other colour, so White's value here is compared with Black's in the
            // mirror.
            ASSERT_EQ(a.material_scale[c], b.material_scale[c ^ 1]);
            ASSERT_EQ(a.scale[c], b.scale[c ^ 1]);
            ASSERT_EQ(a.side_flags[c], b.side_flags[c ^ 1]);
            ASSERT_EQ(a.passed_sets[c], flip(b.passed_sets[c ^ 1]));
            ASSERT_EQ(a.attacked[c], flip(b.attacked[c ^ 1]));
            ASSERT_EQ(a.attackers[c], b.attackers[c ^ 1]);
            ASSERT_EQ(a.attack_units[c], b.attack_units[c ^ 1]);
        }
    }
}

}  // namespace
