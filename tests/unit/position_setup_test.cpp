/*
 * Checks how a Position gets its contents, whether from the fixed start, from FEN text, from
 * another Position or by being cleared, and what it prints. Two helpers carry much of the work:
 * one compares two objects at their current record, the other recomputes the hash from the board.
 * Refused texts end the program, so they run in a child process. Where a test fakes a history it
 * moves ply and state together, because state has to point at states[ply] of the same object.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "board/position.h"

namespace {

const std::string START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// Field-by-field equality of two set-up positions (ply 0).
void expect_same_position(const Position& a, const Position& b) {
    // The fourteen codes are six kinds of men in two colours plus WHITE_PIECES and BLACK_PIECES.
    // Bitboards, counts, occupied and board hold one placement in different forms, so each is
    // compared by itself: a wrong count would not show in the bitboards.
    for (int i = 0; i < 14; i++) {
        EXPECT_EQ(a.bitboards[i], b.bitboards[i]) << "bitboard " << i;
        EXPECT_EQ(a.counts[i], b.counts[i]) << "count " << i;
    }
    EXPECT_EQ(a.occupied, b.occupied);
    for (Square s = 0; s < 64; s++) EXPECT_EQ(a.board[s], b.board[s]) << square_names[s];
    EXPECT_EQ(a.side, b.side);
    EXPECT_EQ(a.ply, b.ply);
    // Records are compared by content, since each state pointer leads into its own object's stack.
    // Only the current record is looked at; differences in earlier ones would pass unnoticed.
    const PositionState &x = *a.state, &y = *b.state;
    EXPECT_EQ(x.key, y.key);
    EXPECT_EQ(x.pawn_key, y.pawn_key);
    EXPECT_EQ(x.material_key, y.material_key);
    EXPECT_EQ(x.captured, y.captured);
    EXPECT_EQ(x.rule50, y.rule50);
    EXPECT_EQ(x.ep_square, y.ep_square);
    EXPECT_EQ(x.castling, y.castling);
    EXPECT_EQ(x.checkers, y.checkers);
    EXPECT_EQ(x.psq_mg, y.psq_mg);
    EXPECT_EQ(x.psq_eg, y.psq_eg);
}

TEST(PositionSetup, StartEqualsStartFen) {
    Position a, b;
    a.set_start();
    b.set_fen(START_FEN);
    expect_same_position(a, b);
    EXPECT_EQ(a.state, &a.states[0]);
    EXPECT_EQ(a.state->castling, 15);
    EXPECT_EQ(a.state->ep_square, SQUARE_NONE);
    EXPECT_EQ(a.state->checkers, 0u);
    EXPECT_EQ(a.state->captured, PIECE_NONE);
    // A black man's table value is that of the white man on the mirrored rank, negated, so the
    // symmetrical start sums to zero: the pawn on a2 adds -15 and the one on a7 adds 15.
    EXPECT_EQ(a.state->psq_mg, 0);
    EXPECT_EQ(a.state->psq_eg, 0);
    EXPECT_EQ(a.counts[WHITE_PIECES], 16);
    EXPECT_EQ(a.counts[BLACK_PAWN], 8);
    EXPECT_EQ(a.board[E1], WHITE_KING);
    EXPECT_EQ(a.board[D8], BLACK_QUEEN);
    EXPECT_TRUE(a.is_consistent());
}

// Keys built from scratch by the set-up, independent of the reader.
uint64_t expected_key(const Position& pos) {
    // The key is an XOR of one number per man and square, one for black to move, one per castling
    // right and one for a kept en passant square. It is taken from the fields of pos, not from the
    // FEN, so a match proves only that key and fields agree; the fields need their own checks.
    uint64_t key = 0;
    for (Square s = 0; s < 64; s++)
        if (pos.board[s] != PIECE_NONE) key ^= zobrist_psq[pos.board[s]][s];
    if (pos.side == BLACK) key ^= zobrist_side;
    // Each right is a single bit with its own entry: castling 15 brings in entries 1, 2, 4 and 8,
    // not entry 15.
    for (int right : {1, 2, 4, 8})
        if (pos.state->castling & right) key ^= zobrist_castle[right];
    // A dropped en passant square must leave no trace in the key, or the same position would hash
    // differently depending on the text it came from.
    if (pos.state->ep_square != SQUARE_NONE) key ^= zobrist_ep[pos.state->ep_square];
    return key;
}

TEST(PositionSetup, AcceptedFens) {
    struct Case {
        const char* fen;
        Color side;
        int castling;
        Square ep;
        Bitboard checkers;
    } cases[] = {
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", WHITE, 15, SQUARE_NONE, 0},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", WHITE, 0, SQUARE_NONE, 0},
        {"  \t8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 \t w \t - \t - trailing words", WHITE, 0, SQUARE_NONE, 0},
        // Clocks are never read.
        {"4k3/8/8/8/8/8/8/4K3 b - - 57 90", BLACK, 0, SQUARE_NONE, 0},
        // En passant kept: empty square with the enemy pawn just behind it.
        {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", WHITE, 15, F6, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1", BLACK, 15, E3, 0},
        // ... even when no pawn of the side to move can take there.
        {"rnbqkbnr/ppp1pppp/8/3p4/8/8/PPPPPPPP/RNBQKBNR w KQkq d6 0 2", WHITE, 15, D6, 0},
        // En passant dropped: no pawn behind, square occupied, or off the edge.
        {"rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq d3 0 1", BLACK, 15, SQUARE_NONE, 0},
        {"rnbqkbnr/pppppppp/8/8/4P3/4N3/PPPP1PPP/RNBQKB1R b KQkq e3 0 1", BLACK, 15, SQUARE_NONE, 0},
        {"4k3/8/8/8/8/8/8/4K3 w - a1", WHITE, 0, SQUARE_NONE, 0},
        {"4k3/8/8/8/8/8/8/4K3 b - h8", BLACK, 0, SQUARE_NONE, 0},
        // ... or on a rank no double push passes: a pawn could "take" onto the last rank.
        {"k7/3Pp3/8/8/8/8/8/K7 w - e8 0 1", WHITE, 0, SQUARE_NONE, 0},
        {"7K/8/8/8/8/8/3pP3/7k b - e1 0 1", BLACK, 0, SQUARE_NONE, 0},
        {"k7/8/8/8/3Pp3/8/8/K7 w - e5 0 1", WHITE, 0, SQUARE_NONE, 0},
        {"7K/8/8/3pP3/8/8/8/7k b - e4 0 1", BLACK, 0, SQUARE_NONE, 0},
        // Castling rights without their king and rook are dropped.
        {"r3k3/8/8/8/8/8/8/4K2R w KQkq - 0 1", WHITE, CASTLE_WHITE_SHORT | CASTLE_BLACK_LONG, SQUARE_NONE, 0},
        {"4k2r/8/8/8/8/8/8/R2K4 b KQkq - 0 1", BLACK, CASTLE_BLACK_SHORT, SQUARE_NONE, 0},
        {"4k3/8/8/8/8/8/8/4K3 w KQKQkq - 0 1", WHITE, 0, SQUARE_NONE, 0},
        // '-' inside the field is ignored.
        {"r3k2r/8/8/8/8/8/8/R3K2R b K-q - 0 1", BLACK, CASTLE_WHITE_SHORT | CASTLE_BLACK_LONG, SQUARE_NONE, 0},
        // The side to move may be in check; checkers lists every attacker.
        {"4k3/8/8/8/8/5n2/3p4/r3K3 w - - 0 1", WHITE, 0, SQUARE_NONE,
         square_bit(A1) | square_bit(F3) | square_bit(D2)},
        {"4k3/3P4/8/7B/8/8/8/4RK2 b - - 0 1", BLACK, 0, SQUARE_NONE,
         square_bit(E1) | square_bit(H5) | square_bit(D7)},
        // Zero-width digits are accepted.
        {"4k3/8/8/8/8/8/8/04K3 w - -", WHITE, 0, SQUARE_NONE, 0},
    };
    // One object serves all cases, so anything set_fen failed to reset, such as the f6 en passant
    // square or the checkers of an earlier case, would show up in a later one.
    Position pos;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        pos.set_fen(c.fen);
        EXPECT_EQ(pos.side, c.side);
        EXPECT_EQ(pos.ply, 0);
        EXPECT_EQ(pos.state, &pos.states[0]);
        EXPECT_EQ(pos.state->rule50, 0);
        EXPECT_EQ(pos.state->castling, c.castling);
        EXPECT_EQ(pos.state->ep_square, c.ep);
        EXPECT_EQ(pos.state->checkers, c.checkers);
        EXPECT_EQ(pos.state->key, expected_key(pos));
        EXPECT_TRUE(pos.is_consistent());
    }
}

TEST(PositionSetup, ClockFieldsDoNotMatter) {
    Position a, b, c;
    a.set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1");
    b.set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 57 90");
    c.set_fen("r3k2r/8/8/8/8/8/8/R3K2R w KQkq -");
    expect_same_position(a, b);
    expect_same_position(a, c);
}

TEST(PositionSetup, SideAndEnPassantKeys) {
    Position white, black, ep;
    white.set_fen("4k3/8/8/8/4P3/8/8/4K3 w - - 0 1");
    black.set_fen("4k3/8/8/8/4P3/8/8/4K3 b - - 0 1");
    ep.set_fen("4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1");
    // The men are the same in all three positions, so in the XOR of two keys their numbers cancel
    // and only the difference remains: the side number here, the en passant number for e3 below.
    EXPECT_EQ(white.state->key ^ black.state->key, zobrist_side);
    EXPECT_EQ(black.state->key ^ ep.state->key, zobrist_ep[E3]);
    EXPECT_EQ(black.state->pawn_key, ep.state->pawn_key);
    EXPECT_EQ(white.state->material_key, black.state->material_key);
}

TEST(PositionSetup, MaterialKeyDependsOnCountsOnly) {
    Position a, b;
    a.set_fen("4k3/8/8/2n5/8/8/1P1P4/4K3 w - - 0 1");
    b.set_fen("4k3/6n1/8/8/8/8/P6P/4K3 w - - 0 1");
    EXPECT_EQ(a.state->material_key, b.state->material_key);
    EXPECT_NE(a.state->key, b.state->key);
    // A man present n times contributes entries 1 to n, so two white pawns bring in [1] and [2].
    // Gaining or losing one man then changes the key by a single entry.
    EXPECT_EQ(a.state->material_key, zobrist_material[WHITE_KING][1] ^ zobrist_material[BLACK_KING][1] ^
                                         zobrist_material[BLACK_KNIGHT][1] ^ zobrist_material[WHITE_PAWN][1] ^
                                         zobrist_material[WHITE_PAWN][2]);
}

// Every unreadable text ends the program with exit status 1; the consistency
// check's own line, when it is what failed, comes before "bad fen:".
TEST(PositionSetupDeathTest, UnreadableFens) {
    // A repeated castling letter is refused only where the board supports the right: KQkqK on the
    // full board fails with "Wrong key", while KQKQkq with bare kings is among the accepted texts.
    // In the attacked-king cases it is the side not to move that stands in check.
    struct Case {
        const char* fen;
        const char* first_line;  // nullptr when the reader itself refuses
    } cases[] = {
        {"rnbqkbnr/ppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},     // rank of seven
        {"rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},   // rank of nine men
        {"rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},    // digit past the rank
        {"rnbqkbnr/pppppppp/8p/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},   // man past the rank
        {"rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},  // nine ranks
        {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},      // seven ranks
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR/ w KQkq - 0 1", nullptr},   // trailing '/'
        {"rnbqkbnr/pppppppp/8/8/X7/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", nullptr},   // no such man
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", nullptr},                 // ends in placement
        {"", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR ", nullptr},                // no side
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq", nullptr},          // ends in castling
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq ", nullptr},         // ends after castling
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq\t- 0 1", nullptr},   // tab ends castling
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQxq - 0 1", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq j3 0 1", nullptr},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e", nullptr},
        // Seventeen men of one code are refused before anything is indexed.
        {"QQQQQQQQ/QQQQQQQQ/Q7/8/8/8/8/k1K5 w - - 0 1", nullptr},
        // The rest pass the reader and fail the consistency check.
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "Wrong key"},
        {"4k3/8/8/8/8/8/8/8 w - - 0 1", "Wrong bitboard[K]"},
        {"8/8/8/8/8/8/8/4K3 w - - 0 1", "Wrong bitboard[k]"},
        {"4k3/8/8/8/8/8/8/3KK3 w - - 0 1", "Wrong bitboard[K]"},
        {"4k3/8/8/8/8/8/PPPPPPPP/P3K3 w - - 0 1", "Wrong bitboard[P]"},
        {"4k3/8/8/8/8/8/8/P3K3 w - - 0 1", "Wrong position (pawn)"},
        {"p3k3/8/8/8/8/8/8/4K3 b - - 0 1", "Wrong position (pawn)"},
        {"4k3/8/8/8/8/8/8/r3K3 b - - 0 1", "Wrong position (the king is attacked)"},
        {"4k3/3P4/8/8/8/8/8/4K3 w - - 0 1", "Wrong position (the king is attacked)"},
        {"8/8/8/8/8/8/3k4/4K3 w - - 0 1", "Wrong position (kings are neighbor)"},
        {"NNNNNNNN/NNN5/8/8/8/8/8/k1K5 w - - 0 1", "Wrong bitboard[N]"},
        {"4K3/8/8/8/8/8/qqqqqqqq/qq2k3 w - - 0 1", "Wrong bitboard[q]"},
        {"k7/8/8/8/8/4Q3/PPPPPPPP/RNBQKBNR w - - 0 1", "Wrong bitboard[W]"},
        {"rnbqkbnr/pppppppp/4q3/8/8/8/8/K7 b - - 0 1", "Wrong bitboard[b]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        std::string expected = c.first_line ? std::string(c.first_line) + "\n" : "";
        expected += "bad fen:" + std::string(c.fen) + "\n";
        // EXPECT_EXIT runs the block in a child process, so the exit does not end the test run. Eq
        // compares the whole of stderr, so extra or missing output fails the case just as a wrong
        // message does.
        EXPECT_EXIT(
            {
                Position pos;
                pos.set_fen(c.fen);
            },
            ::testing::ExitedWithCode(1), ::testing::Eq(expected));
    }
}

// These are the upper limits: two knights plus eight promoted pawns, and one queen plus eight.
// Eleven knights or ten queens are refused in the cases above.
TEST(PositionSetup, TenKnightsAndNineQueensPass) {
    Position pos;
    pos.set_fen("NNNNNNNN/NN6/8/8/8/8/8/k1K5 w - - 0 1");
    EXPECT_EQ(pos.counts[WHITE_KNIGHT], 10);
    // The white king on e8 is in check from the queen on e2, which is allowed because white is to
    // move.
    pos.set_fen("4K3/8/8/8/8/8/qqqqqqqq/q3k3 w - - 0 1");
    EXPECT_EQ(pos.counts[BLACK_QUEEN], 9);
}

TEST(PositionCopy, CopiesEveryFieldAndPointsIntoItself) {
    Position source, copy;
    source.set_fen("r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1");
    // A fake two-ply history, enough to see that every state travels.
    source.states[1] = source.states[0];
    source.states[2] = source.states[0];
    // The changed key marks the top record, so a copy that ended up on record 0 would be noticed.
    source.states[2].key ^= 1;
    source.ply = 2;
    source.state = &source.states[2];
    copy.set_start();
    copy.copy_from(source);
    EXPECT_EQ(copy.ply, 2);
    // The pointer has to be rebuilt for the copy. Taken over as it is, it would still lead into
    // source, and the copy would read and change the other object's records.
    EXPECT_EQ(copy.state, &copy.states[2]);
    EXPECT_EQ(copy.state->key, source.state->key);
    // Called with one argument, copy_from carries the whole stack, so the bytes of the records
    // above ply are compared as well.
    EXPECT_EQ(std::memcmp(copy.states, source.states, sizeof source.states), 0);
    source.ply = 0;
    source.state = &source.states[0];
    copy.ply = 0;
    copy.state = &copy.states[0];
    expect_same_position(copy, source);
    copy.copy_from(copy);  // copying onto itself changes nothing
    EXPECT_EQ(copy.state, &copy.states[0]);
    expect_same_position(copy, source);
}

TEST(PositionClear, EmptiesTheBoardAndFirstState) {
    Position pos;
    pos.set_fen("4k3/8/8/8/8/8/8/4K3 b - - 0 1");
    pos.clear();
    for (int i = 0; i < 14; i++) EXPECT_EQ(pos.bitboards[i] | Bitboard(pos.counts[i]), 0u);
    for (Square s = 0; s < 64; s++) EXPECT_EQ(pos.board[s], PIECE_NONE);
    EXPECT_EQ(pos.occupied, 0u);
    EXPECT_EQ(pos.side, WHITE);
    EXPECT_EQ(pos.state, &pos.states[0]);
    // An empty board with white to move, no castling rights and no en passant square has nothing
    // to XOR, so zero is the true key here.
    EXPECT_EQ(pos.state->key | pos.state->pawn_key | pos.state->material_key, 0u);
    EXPECT_EQ(pos.state->ep_square, SQUARE_NONE);
    EXPECT_EQ(pos.state->captured, PIECE_NONE);
}

TEST(PositionPrint, BoardAndState) {
    Position pos;
    pos.set_fen("r3k2r/8/8/8/4Pp2/8/8/R3K3 b Qk e3 0 1");
    testing::internal::CaptureStdout();
    pos.print();
    std::string out = testing::internal::GetCapturedStdout();
    // Rank 8 comes first. Empty light squares print as '#' and empty dark ones as a blank, so c8
    // is '#' and b8 is blank. At ply 0 there is no earlier move, and the list stays empty.
    EXPECT_EQ(out,
              "r # k #r\n"
              " # # # #\n"
              "# # # # \n"
              " # # # #\n"
              "# # Pp# \n"
              " # # # #\n"
              "# # # # \n"
              "R# #K# #\n"
              "stm: Black\n"
              "ep: e3\n"
              "Castle: w( 000 ) b( 00 )\n"
              "check: 0\n"
              "Key: " + std::to_string(pos.state->key) + "\n"
              "Moves: \n");
}

TEST(PositionPrint, CheckFlagAndMoveList) {
    Position pos;
    pos.set_fen("4k3/8/8/8/8/8/8/r3K3 w - - 0 1");
    // Fake history: the print lists the move stored in each earlier state.
    pos.states[0].move = make_move(MOVE_QUIET, E2, E4);
    pos.states[1] = pos.states[0];
    pos.states[1].move = make_move(MOVE_PROMOTE_QUEEN, E7, E8);
    // Record 2 still holds the copied e2e4, yet the expected list ends after two moves: print
    // stops before the current record. The copy also keeps the checkers, so the current record
    // still describes a king in check.
    pos.states[2] = pos.states[0];
    pos.ply = 2;
    pos.state = &pos.states[2];
    testing::internal::CaptureStdout();
    pos.print();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("\nCastle: w( ) b( )\ncheck: 1\n"), std::string::npos) << out;
    // Moves are numbered one by one, not in pairs, and a promotion adds its piece letter.
    EXPECT_NE(out.find("\nMoves: 1. e2e4 2. e7e8q \n"), std::string::npos) << out;
}

}  // namespace
