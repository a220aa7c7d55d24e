// Emission order and ordering scores of the generators, the castling
// conditions, quiet checks and the evasion count guarantee.
#include <gtest/gtest.h>

#include "search/history.h"
#include "tests/unit/move_test_helpers.h"

namespace {

using namespace move_test;
using Texts = std::vector<std::string>;

class MovegenTest : public ::testing::Test {
protected:
    void SetUp() override { history_clear(); }
};

MoveList captures(const Position& pos) {
    MoveList list = empty_list();
    pos.gen_captures(list);
    return list;
}

MoveList quiets(const Position& pos) {
    MoveList list = empty_list();
    pos.gen_quiets(list);
    return list;
}

MoveList checks(const Position& pos) {
    MoveList list = empty_list();
    pos.gen_checks(list);
    return list;
}

MoveList evasions(const Position& pos) {
    MoveList list = empty_list();
    pos.gen_evasions(list);
    return list;
}

bool has(const MoveList& list, const std::string& text) {
    for (const std::string& t : texts(list))
        if (t == text) return true;
    return false;
}

TEST_F(MovegenTest, StartPositionOrderAndScores) {
    auto pos = start_position();
    EXPECT_EQ(captures(*pos).count, 0);
    const MoveList list = quiets(*pos);
    EXPECT_EQ(texts(list), (Texts{"b1a3", "b1c3", "g1f3", "g1h3", "a2a4", "b2b4", "c2c4", "d2d4", "e2e4", "f2f4",
                                  "g2g4", "h2h4", "a2a3", "b2b3", "c2c3", "d2d3", "e2e3", "f2f3", "g2g3", "h2h3"}));
    EXPECT_EQ(scores(list), std::vector<int>(20, 0));
    EXPECT_EQ(checks(*pos).count, 0);
}

TEST_F(MovegenTest, QuietScoresComeFromHistory) {
    auto pos = start_position();
    history_table.score[WHITE_KNIGHT][G1][F3] = 321;
    history_table.score[WHITE_PAWN][E2][E4] = -7;
    const MoveList list = quiets(*pos);
    EXPECT_EQ(list.scores[2], 321);
    EXPECT_EQ(list.scores[8], -7);
}

TEST_F(MovegenTest, PromotionsQueenFirstWithScores) {
    auto pos = from_fen("1r5k/P7/8/8/8/8/8/K7 w - - 0 1");
    const MoveList list = captures(*pos);
    EXPECT_EQ(texts(list), (Texts{"a7a8q", "a7a8r", "a7a8b", "a7a8n", "a7b8q", "a7b8r", "a7b8b", "a7b8n"}));
    EXPECT_EQ(scores(list), (std::vector<int>{905, 430, 256, 254, 1405, 930, 756, 754}));
}

TEST_F(MovegenTest, CaptureScoresAreVictimLessAttacker) {
    struct Case {
        const char* fen;
        const char* move;
        int score;
    };
    const Case cases[] = {
        {"4k3/8/8/3q4/8/4N3/8/4K3 w - - 0 1", "e3d5", 975 - 324},
        {"4k3/8/8/3p4/8/8/8/3QK3 w - - 0 1", "d1d5", 70 - 975},
        {"4k3/8/8/8/8/8/3p4/4K3 w - - 0 1", "e1d2", 70 - 10000},
        {"4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", "e5d6", 0},
        {"4k3/8/8/3r4/4P3/8/8/4K3 w - - 0 1", "e4d5", 500 - 70},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        const MoveList list = captures(*pos);
        bool found = false;
        for (int i = 0; i < list.count; ++i)
            if (move_to_uci(list.moves[i]) == c.move) {
                found = true;
                EXPECT_EQ(list.scores[i], c.score) << c.fen;
            }
        EXPECT_TRUE(found) << c.move << " in " << c.fen;
    }
}

// Pawn captures towards the h-file, then towards the a-file, then knights,
// bishops, rooks, queens and the king.
TEST_F(MovegenTest, CaptureOrderByKind) {
    auto pos = from_fen("7k/8/8/Q1p1n3/3P4/2B2N2/3r4/3RK3 w - - 0 1");
    const MoveList list = captures(*pos);
    EXPECT_EQ(texts(list), (Texts{"d4e5", "d4c5", "f3d2", "f3e5", "c3d2", "d1d2", "a5c5", "e1d2"}));
    EXPECT_EQ(scores(list), (std::vector<int>{324 - 70, 0, 500 - 324, 0, 500 - 326, 0, 70 - 975, 500 - 10000}));
}

TEST_F(MovegenTest, TwoEnPassantCapturesLowerSquareFirst) {
    auto pos = from_fen("4k3/8/8/2PpP3/8/8/8/4K3 w - d6 0 1");
    EXPECT_EQ(texts(captures(*pos)), (Texts{"c5d6", "e5d6"}));
}

TEST_F(MovegenTest, CastlingKingSideFirstBeforePawns) {
    auto pos = from_fen("r3k2r/8/8/8/8/8/P7/R3K2R w KQkq - 0 1");
    const Texts list = texts(quiets(*pos));
    const auto at = [&](const std::string& t) { return std::find(list.begin(), list.end(), t) - list.begin(); };
    EXPECT_LT(at("e1g1"), at("e1c1"));
    EXPECT_LT(at("e1c1"), at("a2a4"));
    EXPECT_LT(at("a2a4"), at("a2a3"));
    EXPECT_EQ(list.back(), "e1f2");
}

TEST_F(MovegenTest, CastlingConditions) {
    struct Case {
        const char* fen;
        bool short_castle, long_castle;
    };
    const Case cases[] = {
        {"4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},
        {"8/8/8/8/8/8/6k1/R3K2R w KQ - 0 1", false, true},     // enemy king beside g1
        {"4k3/8/8/8/8/8/8/R3K1NR w KQ - 0 1", false, true},    // g1 occupied
        {"4k1r1/8/8/8/8/8/8/R3K2R w KQ - 0 1", true, true},    // only g1 attacked
        {"4kr2/8/8/8/8/8/8/R3K2R w KQ - 0 1", false, true},    // f1 attacked
        {"4k3/8/8/8/8/8/b7/R3K2R w KQ - 0 1", true, true},     // only b1 attacked
        {"4k3/8/8/8/8/8/8/RN2K2R w KQ - 0 1", true, false},    // piece on b1
        {"4k3/8/8/8/8/5b2/8/R3K2R w KQ - 0 1", true, false},   // d1 attacked
        {"4k3/8/8/8/8/8/8/R3K2R w K - 0 1", true, false},      // right gone
        {"4k3/8/8/8/8/8/8/R3K2R w - - 0 1", false, false},
        {"4k3/8/8/8/8/8/4r3/R3K2R w KQ - 0 1", false, false},  // in check
        {"r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1", true, true},
        {"r3k2r/8/8/8/8/8/8/4KR2 b kq - 0 1", false, true},    // f8 attacked
        {"8/8/8/8/8/8/1k6/R3K2R w KQ - 0 1", true, false},     // enemy king beside c1
        {"8/8/8/8/8/8/2k5/R3K2R w KQ - 0 1", true, false},     // enemy king beside c1
        {"r3k2r/6K1/8/8/8/8/8/8 b kq - 0 1", false, true},     // enemy king beside g8
        {"r3k2r/1K6/8/8/8/8/8/8 b kq - 0 1", true, false},     // enemy king beside c8
        {"r3k2r/2K5/8/8/8/8/8/8 b kq - 0 1", true, false},     // enemy king beside c8
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        const MoveList list = quiets(*pos);
        const bool white = pos->side == WHITE;
        EXPECT_EQ(has(list, white ? "e1g1" : "e8g8"), c.short_castle) << c.fen;
        EXPECT_EQ(has(list, white ? "e1c1" : "e8c8"), c.long_castle) << c.fen;
    }
}

TEST_F(MovegenTest, KingsNeverStepNextToEachOther) {
    auto pos = from_fen("8/8/8/3k4/8/3K4/8/8 w - - 0 1");
    for (const std::string& t : texts(quiets(*pos))) {
        EXPECT_NE(t, "d3c4");
        EXPECT_NE(t, "d3d4");
        EXPECT_NE(t, "d3e4");
    }
    EXPECT_EQ(quiets(*pos).count, 5);
}

TEST_F(MovegenTest, SquareAttackIgnoresKings) {
    auto pos = from_fen("8/8/8/3k4/8/3K4/8/8 w - - 0 1");
    EXPECT_FALSE(pos->square_is_attacked(D4, WHITE));
    auto rook = from_fen("3r4/8/8/3k4/8/8/8/K7 w - - 0 1");
    EXPECT_FALSE(rook->square_is_attacked(D1, WHITE));  // the black king blocks the file
    EXPECT_TRUE(rook->square_is_attacked(D6, WHITE));
}

TEST_F(MovegenTest, QuietChecks) {
    struct Case {
        const char* fen;
        Texts moves;
    };
    const Case cases[] = {
        // Pawn shielding a bishop: both pushes are discovered checks.
        {"7k/8/8/8/8/8/1P6/B3K3 w - - 0 1", {"b2b3", "b2b4"}},
        // Pawn on the king's file shields a rook: nothing.
        {"k7/8/8/8/P7/8/8/R3K3 w - - 0 1", {}},
        // Direct pawn check only from d4.
        {"8/8/8/4k3/8/8/3P4/K7 w - - 0 1", {"d2d4"}},
        // Against a king on a8 only a b-pawn reaching b7 checks.
        {"k7/8/1P6/8/8/8/8/4K3 w - - 0 1", {"b6b7"}},
        {"k7/8/8/1P6/8/8/8/4K3 w - - 0 1", {}},
        // The knight on d4 uncovers the bishop; the knight on g1 adds nothing.
        {"7k/8/8/8/3N4/8/1B6/4K1N1 w - - 0 1",
         {"d4c2", "d4e2", "d4b3", "d4f3", "d4b5", "d4f5", "d4c6", "d4e6"}},
        // The king shields the bishop: all its steps but b7, d5 included.
        {"k7/8/2K5/8/4B3/8/8/8 w - - 0 1", {"c6b5", "c6c5", "c6d5", "c6b6", "c6d6", "c6c7", "c6d7"}},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        EXPECT_EQ(texts(checks(*pos)), c.moves) << c.fen;
    }
}

TEST_F(MovegenTest, EvasionCounts) {
    struct Case {
        const char* fen;
        Texts moves;  // the exact list when it is short
    };
    const Case cases[] = {
        // Back-rank mate: h1 attacked through the king's own square.
        {"k7/8/8/8/8/8/5PPP/4r1K1 w - - 0 1", {}},
        // A defended queen on e2: every target is attacked.
        {"k7/8/8/8/8/3p4/4q3/4K3 w - - 0 1", {}},
        // The single reply is the interposition.
        {"r7/8/8/8/7R/8/2k5/K7 w - - 0 1", {"h4a4"}},
        // The pawn that could take the checker en passant is pinned on its file.
        {"k4r2/8/2b4p/5Ppb/3p1K2/5n1r/8/8 w - g6 0 1", {}},
        // The single reply is an en-passant capture onto the bishop's line.
        {"8/8/k1N5/8/3Pp3/8/7K/1R3B2 b - d3 0 1", {"e4d3"}},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        EXPECT_EQ(texts(evasions(*pos)), c.moves) << c.fen;
    }
}

TEST_F(MovegenTest, EvasionsTestOnlyTheFirstTwoKingAndPawnMoves) {
    auto pos = from_fen("r1K5/1P6/8/8/8/8/8/7k w - - 0 1");
    const MoveList list = evasions(*pos);
    EXPECT_EQ(texts(list), (Texts{"c8c7", "c8d7", "c8b8", "c8d8", "b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7a8q",
                                  "b7a8r", "b7a8b", "b7a8n"}));
    EXPECT_EQ(std::vector<int>(list.scores + 4, list.scores + 12),
              (std::vector<int>{16384 + 905, 16384 + 430, 16384 + 256, 16384 + 254, 16384 + 500 + 905,
                                16384 + 500 + 430, 16384 + 500 + 256, 16384 + 500 + 254}));
    EXPECT_FALSE(pos->move_is_legal(list.moves[2]));
    EXPECT_FALSE(pos->move_is_legal(list.moves[3]));
}

// Quiet evasions take their history score, captures the capture score
// raised by 16384, in the fixed order: king, pawns, knights...
TEST_F(MovegenTest, EvasionOrderAndScores) {
    auto pos = from_fen("4k3/8/8/b7/2N5/8/1PP5/4Kn2 w - - 0 1");
    const struct {
        Piece piece;
        Square from, to;
        int16_t score;
    } history[] = {{WHITE_KING, E1, D1, 1}, {WHITE_KING, E1, D2, 2},  {WHITE_KING, E1, E2, 3},
                   {WHITE_KING, E1, F2, 4}, {WHITE_PAWN, B2, B4, 5},  {WHITE_PAWN, C2, C3, 6},
                   {WHITE_KNIGHT, C4, D2, 7}, {WHITE_KING, E1, F1, 99}, {WHITE_KNIGHT, C4, A5, 99}};
    for (const auto& h : history) history_table.score[h.piece][h.from][h.to] = h.score;
    const MoveList list = evasions(*pos);
    EXPECT_EQ(texts(list), (Texts{"e1d1", "e1f1", "e1d2", "e1e2", "e1f2", "b2b4", "c2c3", "c4d2", "c4a5"}));
    EXPECT_EQ(scores(list), (std::vector<int>{1, 16384 + 324 - 10000, 2, 3, 4, 5, 6, 7, 16384 + 326 - 324}));
}

// The fixed order across piece kinds, which the selector hands on: quiet
// checks unsorted, the other lists through a stable sort.
TEST_F(MovegenTest, EmissionOrderAcrossKinds) {
    struct Case {
        const char* fen;
        MoveList (*generate)(const Position&);
        Texts moves;
    };
    const Case cases[] = {
        // Push promotions, pawn captures towards the h-file and then the
        // a-file, en passant, then the pieces.
        {"r1r1k3/1P6/8/3pP3/8/2n5/8/1N2K3 w - d6 0 1", captures,
         {"b7b8q", "b7b8r", "b7b8b", "b7b8n", "b7c8q", "b7c8r", "b7c8b", "b7c8n", "b7a8q", "b7a8r", "b7a8b", "b7a8n",
          "e5d6", "b1c3"}},
        // Black pawns capture towards the h-file with d4e3.
        {"4k3/8/8/8/1b1p1Pp1/2N1N3/8/7K b - f3 0 1", captures, {"d4e3", "d4c3", "g4f3", "b4c3"}},
        // Pawns (discovered, then direct), knights (discovered, then direct),
        // bishops, rooks, queens.
        {"4k3/R6B/5P2/1P5N/B3N3/7Q/8/K3R3 w - - 0 1", checks,
         {"b5b6", "f6f7", "e4d2", "e4f2", "e4c3", "e4g3", "e4c5", "e4g5", "e4d6", "h5g7", "h7g6", "a7e7", "a7a8",
          "h3e6", "h3d7", "h3c8"}},
        // King, pawn captures of the checking pawn, en passant, then the pieces.
        {"6Q1/1B6/8/2PpP3/1NP1K3/8/7k/3R4 w - d6 0 1", evasions,
         {"e4d3", "e4e3", "e4f3", "e4d4", "e4f4", "e4d5", "e4f5", "c4d5", "c5d6", "e5d6", "b4d5", "b7d5", "d1d5",
          "g8d5"}},
        // King, double pushes, single pushes, pawn captures towards the h-file
        // and then the a-file, knights, bishops, rooks, queens.
        {"1QB4k/8/8/4N3/K5r1/4PP1P/2P5/3R4 w - - 0 1", evasions,
         {"a4a3", "a4b3", "a4b4", "a4a5", "a4b5", "c2c4", "e3e4", "f3f4", "f3g4", "h3g4", "e5c4", "e5g4", "c8g4",
          "d1d4", "b8b4"}},
    };
    for (const Case& c : cases) {
        auto pos = from_fen(c.fen);
        EXPECT_EQ(texts(c.generate(*pos)), c.moves) << c.fen;
    }
}

TEST_F(MovegenTest, EvasionShapes) {
    // Double check: king moves only, though the rook could take a checker.
    auto double_check = from_fen("4k3/8/8/8/8/5n2/8/R3K2r w - - 0 1");
    for (const std::string& t : texts(evasions(*double_check))) EXPECT_EQ(t.substr(0, 2), "e1");

    // A knight check: no interposition, the capture of the checker allowed.
    auto knight = from_fen("4k3/8/8/8/8/3n4/8/R3K3 w - - 0 1");
    const MoveList knight_list = evasions(*knight);
    EXPECT_FALSE(has(knight_list, "a1d1"));
    auto knight_taker = from_fen("4k3/8/8/8/8/3n4/8/3RK3 w - - 0 1");
    EXPECT_TRUE(has(evasions(*knight_taker), "d1d3"));

    // A pinned knight neither interposes nor captures.
    auto pinned = from_fen("4r2k/8/8/b7/8/2N5/8/4K3 w - - 0 1");
    for (const std::string& t : texts(evasions(*pinned))) EXPECT_NE(t.substr(0, 2), "c3");

    // A queen checking on a diagonal gets diagonal blocks only.
    auto diagonal = from_fen("7k/8/8/q7/8/8/8/3RK1R1 w - - 0 1");
    Texts blocks;
    for (const std::string& t : texts(evasions(*diagonal)))
        if (t.substr(0, 2) != "e1") blocks.push_back(t);
    EXPECT_EQ(blocks, (Texts{"d1d2"}));

    // A pawn that has just pushed two squares and gives check is taken en passant.
    auto ep = from_fen("8/8/8/2pP4/3K4/8/8/7k w - c6 0 1");
    const MoveList ep_list = evasions(*ep);
    for (int i = 0; i < ep_list.count; ++i)
        if (move_type(ep_list.moves[i]) == MOVE_EN_PASSANT) {
            EXPECT_EQ(ep_list.scores[i], 16384);
        }
    EXPECT_TRUE(has(ep_list, "d5c6"));

    // A double push that uncovers a bishop check gives no en-passant evasion.
    auto discovered = from_fen("2b5/3p4/8/4PK2/8/8/8/7k b - - 0 1");
    ASSERT_TRUE(play(*discovered, {"d7d5"}));
    ASSERT_EQ(discovered->state->ep_square, D6);
    ASSERT_NE(discovered->state->checkers, 0u);
    const MoveList discovered_list = evasions(*discovered);
    for (int i = 0; i < discovered_list.count; ++i)
        EXPECT_NE(move_type(discovered_list.moves[i]), MOVE_EN_PASSANT);
}

}  // namespace
