#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/position.h"
#include "board/position_check.h"
#include "board/position_check_vectors.h"
#include "tests/unit/tree_positions.h"
#include "board/movegen.h"

namespace {

const char* const KIWIPETE = "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1";

void add_man(Position& pos, Piece p, Square s) {
    pos.board[s] = p;
    pos.bitboards[p] |= square_bit(s);
    pos.bitboards[piece_color(p)] |= square_bit(s);
    pos.occupied |= square_bit(s);
    pos.counts[p]++;
    pos.counts[piece_color(p)]++;
    pos.state->key ^= zobrist_psq[p][s];
}

struct Corruption {
    const char* name;
    const char* fen;
    std::function<void(Position&)> corrupt;
    const char* message;  // the single line written, "" when the check passes
};

// Each case breaks one thing by hand, on the position of its FEN.
std::vector<Corruption> corruptions() {
    return {
        {"intact", KIWIPETE, [](Position&) {}, ""},
        {"side to move in check", "4k3/8/8/8/8/8/8/r3K3 w - - 0 1", [](Position&) {}, ""},
        {"rook missing from its bitboard", KIWIPETE,
         [](Position& p) { p.bitboards[WHITE_ROOK] ^= square_bit(A1); }, "Wrong bitboard[R]sq=a1"},
        {"man missing from its colour set", KIWIPETE,
         [](Position& p) { p.bitboards[WHITE_PIECES] ^= square_bit(E1); }, "Wrong bitboard[W]sq=e1"},
        {"white man in the black set", KIWIPETE,
         [](Position& p) { p.bitboards[BLACK_PIECES] |= square_bit(E1); }, "Wrong bitboard[b]sq=e1"},
        {"man missing from occupied", KIWIPETE,
         [](Position& p) { p.occupied ^= square_bit(E4); }, "Wrong occupied sq=e4"},
        {"knight also in the black bishop set", "4k3/8/8/8/3N4/8/8/4K3 w - - 0 1",
         [](Position& p) { p.bitboards[BLACK_BISHOP] |= square_bit(D4); }, "Wrong bitboard[b]sq=d4"},
        {"stray knight bit with its colour bit", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) {
             p.bitboards[WHITE_KNIGHT] |= square_bit(E4);
             p.bitboards[WHITE_PIECES] |= square_bit(E4);
         },
         "Wrong bitboard(1)[W]sq=e4"},
        {"stray knight bit alone", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.bitboards[WHITE_KNIGHT] |= square_bit(E4); }, "Wrong bitboard(1)[N]sq=e4"},
        {"stray occupied bit", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.occupied |= square_bit(H1); }, "Wrong occupied sq=h1"},
        {"board lost a man", KIWIPETE, [](Position& p) { p.board[E5] = PIECE_NONE; },
         "Wrong bitboard(1)[W]sq=e5"},
        {"board changed a man", KIWIPETE, [](Position& p) { p.board[E5] = WHITE_BISHOP; },
         "Wrong bitboard[B]sq=e5"},
        // Codes that differ from the right one in a single bit, one case for
        // each of the four bits.
        {"board man of the other colour", KIWIPETE, [](Position& p) { p.board[E5] = BLACK_KNIGHT; },
         "Wrong bitboard[b]sq=e5"},
        {"board pawn turned bishop", KIWIPETE, [](Position& p) { p.board[A2] = WHITE_BISHOP; },
         "Wrong bitboard[B]sq=a2"},
        {"board king turned rook", KIWIPETE, [](Position& p) { p.board[E1] = WHITE_ROOK; },
         "Wrong bitboard[R]sq=e1"},
        {"board lost a bishop", KIWIPETE, [](Position& p) { p.board[D2] = PIECE_NONE; },
         "Wrong bitboard(1)[W]sq=d2"},
        {"board code with a stray high bit", KIWIPETE, [](Position& p) { p.board[E5] = WHITE_KNIGHT + 16; },
         "Wrong board sq=e5"},
        {"board code with the top bit of a byte", KIWIPETE, [](Position& p) { p.board[E5] = WHITE_KNIGHT + 128; },
         "Wrong board sq=e5"},
        {"board code beyond a byte", KIWIPETE, [](Position& p) { p.board[E5] = WHITE_KNIGHT + 256; },
         "Wrong board sq=e5"},
        // A pawn also in the knight set, its keys and counts made to fit, and
        // the board holding the code whose bits are the union of both.
        {"man in two sets, board holding their combined code", "4k3/8/8/8/8/8/P7/4K3 w - - 0 1",
         [](Position& p) {
             p.bitboards[WHITE_KNIGHT] |= square_bit(A2);
             p.counts[WHITE_KNIGHT]++;
             p.state->key ^= zobrist_psq[WHITE_KNIGHT][A2];
             p.state->material_key ^= zobrist_material[WHITE_KNIGHT][1];
             p.board[A2] = WHITE_BISHOP;
         },
         "Wrong bitboard[B]sq=a2"},
        {"key misses the side key", "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
         [](Position& p) { p.state->key ^= zobrist_side; }, "Wrong key"},
        {"several keys wrong", KIWIPETE,
         [](Position& p) {
             p.state->key ^= 1;
             p.state->pawn_key ^= 1;
             p.state->material_key ^= 1;
         },
         "Wrong key"},
        {"castling right without its key", KIWIPETE,
         [](Position& p) { p.state->castling &= ~CASTLE_BLACK_LONG; }, "Wrong key"},
        {"en-passant square without its key", KIWIPETE, [](Position& p) { p.state->ep_square = E3; },
         "Wrong key"},
        // The board and the sets agree, but the keys still describe the
        // board before the knight moved.
        {"man moved without its keys", KIWIPETE,
         [](Position& p) {
             const Bitboard both = square_bit(E5) | square_bit(D3);
             p.bitboards[WHITE_KNIGHT] ^= both;
             p.bitboards[WHITE_PIECES] ^= both;
             p.occupied ^= both;
             p.board[E5] = PIECE_NONE;
             p.board[D3] = WHITE_KNIGHT;
         },
         "Wrong key"},
        {"pawn key", KIWIPETE, [](Position& p) { p.state->pawn_key ^= 1; }, "Wrong pawn key"},
        {"material key", KIWIPETE, [](Position& p) { p.state->material_key ^= 1; }, "Wrong material key"},
        {"king count", KIWIPETE, [](Position& p) { p.counts[WHITE_KING] = 2; }, "Wrong bitboard[K]"},
        {"pawn count", KIWIPETE, [](Position& p) { p.counts[BLACK_PAWN]--; }, "Wrong bitboard[p]"},
        {"pawn count of an empty set above eight", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.counts[WHITE_PAWN] = 9; }, "Wrong bitboard[P]"},
        {"pawn count of an empty set within limits", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.counts[WHITE_PAWN] = 3; }, ""},
        {"knight count of an empty set within limits", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.counts[WHITE_KNIGHT] = 10; }, ""},
        {"knight count of an empty set above ten", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.counts[BLACK_KNIGHT] = 11; }, "Wrong bitboard[n]"},
        {"bishop count", KIWIPETE, [](Position& p) { p.counts[BLACK_BISHOP]++; }, "Wrong bitboard[b]"},
        {"queen count", KIWIPETE, [](Position& p) { p.counts[WHITE_QUEEN] = 2; }, "Wrong bitboard[Q]"},
        {"colour count", KIWIPETE, [](Position& p) { p.counts[BLACK_PIECES]++; }, "Wrong bitboard[b]"},
        {"empty colour counts", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { p.counts[WHITE_PIECES] = 0; }, "Wrong bitboard[W]"},
        {"pawn on the last rank", "4k3/8/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) { add_man(p, WHITE_PAWN, A8); p.state->pawn_key ^= zobrist_psq[WHITE_PAWN][A8];
                           p.state->material_key ^= zobrist_material[WHITE_PAWN][1]; },
         "Wrong position (pawn)"},
        {"side not to move in check", "4k3/8/8/8/8/8/8/4K3 b - - 0 1",
         [](Position& p) { add_man(p, BLACK_ROOK, E5); p.state->material_key ^= zobrist_material[BLACK_ROOK][1]; },
         "Wrong position (the king is attacked)"},
        {"kings touching", "8/8/8/8/8/4k3/8/4K3 b - - 0 1",
         [](Position& p) {
             // Move the black king from e3 to e2.
             p.board[E3] = PIECE_NONE;
             p.bitboards[BLACK_KING] = p.bitboards[BLACK_PIECES] = square_bit(E2);
             p.occupied = square_bit(E1) | square_bit(E2);
             p.board[E2] = BLACK_KING;
             p.state->key ^= zobrist_psq[BLACK_KING][E3] ^ zobrist_psq[BLACK_KING][E2];
         },
         "Wrong position (kings are neighbor)"},
        // Seventeen queens on a consistent board: the count test reports it
        // without the material-key table being indexed past its sixteen counts.
        {"seventeen men of one code", "6nk/6pp/8/8/8/8/8/4K3 w - - 0 1",
         [](Position& p) {
             for (Square s = A1; s <= H3; s++)
                 if (p.board[s] == PIECE_NONE && s != D1 && s != F1 && s != D2 && s != E2 && s != F2 && s != H3)
                     add_man(p, WHITE_QUEEN, s);
             ASSERT_EQ(p.counts[WHITE_QUEEN], 17);
         },
         "Wrong bitboard[Q]"},
    };
}

// The check must name exactly the first failing test, and write nothing at
// all when it passes.
TEST(ConsistencyCheck, ReportsTheFirstFailure) {
    for (const Corruption& c : corruptions()) {
        SCOPED_TRACE(c.name);
        Position pos;
        pos.set_fen(c.fen);
        c.corrupt(pos);
        testing::internal::CaptureStderr();
        bool ok = pos.is_consistent();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ok, *c.message == '\0');
        EXPECT_EQ(err, *c.message ? std::string(c.message) + "\n" : "");
    }
}

#ifdef TORVANE_CHECK_VECTORS
// The vector board test against the portable reference, wherever the check
// runs it (the sets fit the counts): the same result, and when it passes
// the same men's sums. The last board the vector test checked is an
// earlier one, so its sums come from the squares that differ.
void expect_forms_agree(const Position& pos) {
    if (!sets_fit_counts(pos)) return;
    MenKeys portable, vectors;
    const bool fits = board_fits_sets_portable(pos, portable);
    ASSERT_EQ(board_fits_sets_vectors(pos, vectors), fits);
    if (fits) {
        EXPECT_EQ(vectors.key, portable.key);
        EXPECT_EQ(vectors.pawn_key, portable.pawn_key);
    }
}


// Each node of the tree is copied onto `probe`, which the make and unmake
// never check: its last board checked is the node visited before, one move
// away or, after a subtree, several.
void walk_comparing(Position& pos, Position& probe, int depth) {
    probe.copy_from(pos, pos.ply);
    expect_forms_agree(probe);
    if (depth == 0 || testing::Test::HasFailure()) return;
    MoveList list;
    legal_moves(pos, list);
    for (int i = 0; i < list.count; ++i) {
        pos.move_do(list.moves[i]);
        walk_comparing(pos, probe, depth - 1);
        pos.move_undo();
    }
}

TEST(ConsistencyCheckForms, AgreeOverMoveTrees) {
    auto pos = std::make_unique<Position>(), probe = std::make_unique<Position>();
    for (const char* fen : tree_positions::TREE_FENS) {
        SCOPED_TRACE(fen);
        pos->set_fen(fen);
        walk_comparing(*pos, *probe, tree_positions::TREE_DEPTH);
    }
}

// Each corruption twice: right after its intact position was checked, and
// on a fresh copy whose last board checked is the empty one.
TEST(ConsistencyCheckForms, AgreeOnCorruptedPositions) {
    for (const Corruption& c : corruptions()) {
        SCOPED_TRACE(c.name);
        Position pos, fresh;
        pos.set_fen(c.fen);
        c.corrupt(pos);
        fresh.copy_from(pos);
        expect_forms_agree(pos);
        expect_forms_agree(fresh);
    }
}
#endif

}  // namespace
