// Walks the move trees of the standard perft positions and checks every node
// against independent oracles: a brute-force pseudo-legality scan for the
// generators, the legal subset of all pseudo-legal moves for the evasions,
// move_is_check for the quiet checks, the position after the move for
// move_is_check, sums and checkers recomputed from scratch, and an exact copy
// for the unmake.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "board/movegen.h"
#include "board/psq.h"
#include "board/tables.h"
#include "tests/unit/move_test_helpers.h"
#include "tests/unit/tree_positions.h"

namespace {

using namespace move_test;

using namespace tree_positions;

constexpr int BRUTE_FORCE_DEPTH = 2;  // nodes this close to the root get the full scan

// Copies of everything the unmake must bring back. The memcpy sizes are those of these arrays, so
// their element types and lengths have to match the ones in Position.
struct Snapshot {
    Bitboard bitboards[14];
    int32_t counts[14];
    Bitboard occupied;
    int32_t board[64];
    int32_t side, ply;
    std::vector<PositionState> states;

    explicit Snapshot(const Position& pos) {
        std::memcpy(bitboards, pos.bitboards, sizeof bitboards);
        std::memcpy(counts, pos.counts, sizeof counts);
        occupied = pos.occupied;
        std::memcpy(board, pos.board, sizeof board);
        side = pos.side;
        ply = pos.ply;
        // The current record sits at index ply, so ply + 1 records are copied: one at ply 0, three
        // at ply 2.
        states.assign(pos.states, pos.states + pos.ply + 1);
    }
};

// Compared field by field, so a field added to PositionState goes untested until it is listed
// here.
bool same_state(const PositionState& a, const PositionState& b, bool with_move) {
    return a.key == b.key && a.pawn_key == b.pawn_key && a.material_key == b.material_key &&
           a.captured == b.captured && a.rule50 == b.rule50 && a.ep_square == b.ep_square &&
           a.castling == b.castling && a.checkers == b.checkers && a.psq_mg == b.psq_mg &&
           a.psq_eg == b.psq_eg && (!with_move || a.move == b.move);
}

// The current record's move is written by the next make, so it is left out.
bool restores(const Snapshot& s, const Position& pos) {
    // memcmp gives nonzero on a difference, so any true term is a mismatch. The state pointer is
    // tested as well, since equal records do not show that it was moved back to the record of this
    // ply.
    if (std::memcmp(s.bitboards, pos.bitboards, sizeof s.bitboards) ||
        std::memcmp(s.counts, pos.counts, sizeof s.counts) || s.occupied != pos.occupied ||
        std::memcmp(s.board, pos.board, sizeof s.board) || s.side != pos.side || s.ply != pos.ply ||
        pos.state != &pos.states[pos.ply])
        return false;
    for (int i = 0; i <= s.ply; ++i)
        if (!same_state(s.states[i], pos.states[i], i < s.ply)) return false;
    return true;
}

// Checkers found by looking from every man of the side that just moved.
Bitboard checkers_from_scratch(const Position& pos) {
    // This runs after the move is made, so pos.side is the side that may be in check and the other
    // colour has just moved.
    const Color mover = pos.side ^ 1;
    const Bitboard king = pos.bitboards[WHITE_KING + pos.side];
    Bitboard result = 0;
    Bitboard men = pos.bitboards[mover];
    while (men) {
        const Square s = bit_pop(men);
        const Piece p = pos.board[s];
        // A pawn's attacks depend on its colour, hence the separate table; the other kinds need
        // only the square and the occupancy.
        const Bitboard attacks =
            piece_kind(p) == PAWN ? pawn_attack_table[mover][s] : piece_attacks_on(p, s, pos.occupied);
        if (attacks & king) result |= square_bit(s);
    }
    return result;
}

// Adds the table values of all men without a sign per colour, so any sign for black has to be in
// psq_table already. The running sums in the state must equal this after each move.
void expect_sums_from_scratch(const Position& pos) {
    int mg = 0, eg = 0;
    for (int s = 0; s < 64; ++s)
        if (pos.board[s] != PIECE_NONE) {
            mg += psq_table[pos.board[s]][s][0];
            eg += psq_table[pos.board[s]][s][1];
        }
    EXPECT_EQ(pos.state->psq_mg, mg);
    EXPECT_EQ(pos.state->psq_eg, eg);
}

// Legality by playing the move on a bare board and looking for any enemy man
// that attacks the own king afterwards.
bool king_safe_after(const Position& pos, Move m) {
    int board[64];
    std::memcpy(board, pos.board, sizeof board);
    const Square from = move_from(m), to = move_to(m);
    const Color us = pos.side, them = us ^ 1;
    const int type = move_type(m);
    const Piece piece = board[from];
    board[from] = PIECE_NONE;
    // A promotion's move type doubles as the white piece code, so adding the colour gives the new
    // piece. A captured man disappears by being overwritten.
    board[to] = move_is_promotion(m) ? type + us : piece;
    // The pawn taken en passant stands one rank behind the target square: for e5d6 it is removed
    // from d5.
    if (type == MOVE_EN_PASSANT) board[us == WHITE ? to - 8 : to + 8] = PIECE_NONE;
    if (type == MOVE_CASTLE) {
        // The king's direction selects the rook: e1g1 takes it from h1 to f1, e1c1 from a1 to d1.
        // Only the king's final square is tested below, so an attacked square on its way has to be
        // caught by the generators.
        const Square rook_from = to > from ? from + 3 : from - 4, rook_to = to > from ? from + 1 : from - 1;
        board[rook_to] = board[rook_from];
        board[rook_from] = PIECE_NONE;
    }
    // The occupancy is rebuilt in full before any attack is looked up, because the move may have
    // opened or closed a slider's line. The king is searched for anew since it may be the man that
    // moved.
    Bitboard occupancy = 0;
    Square king = SQUARE_NONE;
    for (int s = 0; s < 64; ++s) {
        if (board[s] != PIECE_NONE) occupancy |= square_bit(s);
        if (board[s] == WHITE_KING + us) king = s;
    }
    for (int s = 0; s < 64; ++s) {
        const Piece p = board[s];
        if (p == PIECE_NONE || piece_color(p) != them) continue;
        const Bitboard attacks =
            piece_kind(p) == PAWN ? pawn_attack_table[them][s] : piece_attacks_on(p, s, occupancy);
        if (attacks & square_bit(king)) return false;
    }
    return true;
}

// The counterpart of legal_set that asks king_safe_after instead of move_is_legal, so the two can
// be compared.
std::set<Move> safe_set(const Position& pos, const MoveList& list) {
    std::set<Move> result;
    for (int i = 0; i < list.count; ++i)
        if (king_safe_after(pos, list.moves[i])) result.insert(list.moves[i]);
    return result;
}

const int ALL_TYPES[] = {MOVE_QUIET,          MOVE_CAPTURE,       MOVE_CASTLE,         MOVE_PROMOTE_KNIGHT,
                         MOVE_PROMOTE_BISHOP, MOVE_PROMOTE_ROOK, MOVE_PROMOTE_QUEEN, MOVE_EN_PASSANT};

void check_generators(const Position& pos, const MoveList& all, const std::string& where) {
    std::set<Move> generated(all.moves, all.moves + all.count);
    // Counted first because the set would hide a move generated twice. A failing ASSERT leaves
    // only this function; walk then stops at its own failure test.
    ASSERT_EQ(generated.size(), static_cast<size_t>(all.count)) << "duplicate move at " << where;

    std::set<Move> scanned;
    Bitboard own = pos.bitboards[pos.side];
    while (own) {
        const Square from = bit_pop(own);
        for (int to = 0; to < 64; ++to)
            for (int type : ALL_TYPES) {
                // Most of these combinations make no sense, such as a knight promoting, so
                // move_is_pseudo_legal has to reject arbitrary encodings. The 16 men of a start
                // position give 16 * 64 * 8 = 8192 of them.
                const Move m = make_move(type, from, to);
                if (pos.move_is_pseudo_legal(m)) scanned.insert(m);
            }
    }
    // Castling is pseudo-legal only outside check; the generators agree.
    EXPECT_EQ(generated, scanned) << where;
}

void check_evasions(const Position& pos, const MoveList& all, const std::string& where) {
    MoveList evasions = empty_list();
    pos.gen_evasions(evasions);
    const std::set<Move> listed(evasions.moves, evasions.moves + evasions.count);
    EXPECT_EQ(listed.size(), static_cast<size_t>(evasions.count)) << "duplicate evasion at " << where;

    const std::set<Move> legal = safe_set(pos, all);
    // The evasion list may hold illegal moves, so it is filtered twice: once by move_is_legal,
    // once by the oracle. Both must leave exactly the legal replies, which tests the generator and
    // move_is_legal together.
    EXPECT_EQ(legal_set(pos, evasions), legal) << where;
    EXPECT_EQ(safe_set(pos, evasions), legal) << where;
    // With no or one legal reply the list must be exact, so a count of 0 or 1 can be relied on.
    // With more, illegal moves may remain, and only a count of at least two is required.
    if (legal.size() <= 1)
        EXPECT_EQ(static_cast<size_t>(evasions.count), legal.size()) << where;
    else
        EXPECT_GE(evasions.count, 2) << where;
}

void check_quiet_checks(const Position& pos, const MoveList& all, const std::string& where) {
    MoveList checks = empty_list();
    pos.gen_checks(checks);
    const std::set<Move> listed(checks.moves, checks.moves + checks.count);
    EXPECT_EQ(listed.size(), static_cast<size_t>(checks.count)) << "duplicate check at " << where;

    const Square enemy_king = bit_scan(pos.bitboards[WHITE_KING + (pos.side ^ 1)]);
    const Bitboard own_king = pos.bitboards[WHITE_KING + pos.side];
    // When the own king stands between a slider and the enemy king, gen_checks lists all its quiet
    // steps, even those that stay on the line. With the king on c6, a bishop on e4 and the enemy
    // king on a8, c6d5 is listed though it uncovers nothing.
    const bool king_shields = (pos.discovered_check_candidates(enemy_king) & own_king) != 0;
    std::set<Move> expected;
    for (int i = 0; i < all.count; ++i) {
        const Move m = all.moves[i];
        // Castling, captures and promotions are left out even when they give check; gen_checks
        // must not list them.
        if (move_type(m) != MOVE_QUIET) continue;
        const bool king_move = (square_bit(move_from(m)) & own_king) != 0;
        if (pos.move_is_check(m) || (king_move && king_shields)) expected.insert(m);
    }
    EXPECT_EQ(listed, expected) << where;
}

// Checks the node first and then recurses, so the leaves at depth 0 are checked too. The path
// collects the moves from the root for the failure messages.
void walk(Position& pos, int depth, const std::string& path) {
    const MoveList all = pseudo_legal_moves(pos);
    const std::string where = path.empty() ? "root" : path;
    // The difference is the distance from the root, so the full scan runs at the root and after
    // one move.
    if (TREE_DEPTH - depth < BRUTE_FORCE_DEPTH) check_generators(pos, all, where);
    if (pos.state->checkers) {
        check_evasions(pos, all, where);
    } else {
        check_quiet_checks(pos, all, where);
        for (int i = 0; i < all.count; ++i)
            EXPECT_EQ(pos.move_is_legal(all.moves[i]), king_safe_after(pos, all.moves[i]))
                << where << move_to_uci(all.moves[i]);
    }
    if (depth == 0 || ::testing::Test::HasFailure()) return;

    MoveList legal;
    // The list is passed uninitialised; legal_moves has to set its count.
    legal_moves(pos, legal);
    // Computed once for the node and valid for all its moves, because each is taken back before
    // the next is tried.
    const Bitboard check_candidates = pos.discovered_check_candidates();
    for (int i = 0; i < legal.count; ++i) {
        const Move m = legal.moves[i];
        const std::string next = path + move_to_uci(m) + " ";
        // Asked before the move is made, since it predicts the checkers that the new state is
        // compared with below.
        const bool gives_check = pos.move_is_check(m);
        EXPECT_EQ(pos.move_is_check(m, check_candidates), gives_check) << "with the node's candidates " << next;
        const Snapshot before(pos);
        pos.move_do(m);
        EXPECT_EQ(gives_check, pos.state->checkers != 0) << "move_is_check of " << next;
        EXPECT_EQ(pos.state->checkers, checkers_from_scratch(pos)) << next;
        expect_sums_from_scratch(pos);
        walk(pos, depth - 1, next);
        pos.move_undo();
        // The whole subtree has been walked by now, so this also catches damage left by deeper
        // makes and unmakes.
        EXPECT_TRUE(restores(before, pos)) << "unmake of " << next;
        if (::testing::Test::HasFailure()) return;
    }
}

class MoveTree : public ::testing::TestWithParam<const char*> {};

TEST_P(MoveTree, EveryNodeAgreesWithOracles) {
    auto pos = from_fen(GetParam());
    walk(*pos, TREE_DEPTH, "");
}

// Each position is a test of its own, so a failure ends the walk of that position only.
INSTANTIATE_TEST_SUITE_P(Positions, MoveTree, ::testing::ValuesIn(TREE_FENS));

// Appending never passes the list's end and keeps the sort's sentinel slot.
TEST(MoveListCapacity, GeneratorsStopBeforeTheLastSlot) {
    auto pos = start_position();
    MoveList list = empty_list();
    // Five slots are left for the 20 quiet moves of the start position: four are filled and the
    // last stays free.
    list.count = MOVE_LIST_CAPACITY - 5;
    pos->gen_quiets(list);
    EXPECT_EQ(list.count, MOVE_LIST_CAPACITY - 1);

    // Both e1d2 and e1f1 are legal here, but only one more move may be appended.
    auto in_check = from_fen("4k3/8/8/8/8/8/3q4/R3K2R w KQ - 0 1");
    list.count = MOVE_LIST_CAPACITY - 2;
    in_check->gen_evasions(list);
    EXPECT_EQ(list.count, MOVE_LIST_CAPACITY - 1);
}

// The position with the most legal moves known fits with room to spare.
TEST(MoveListCapacity, CrowdedPositionFits) {
    auto pos = from_fen("R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1");
    MoveList list;
    legal_moves(*pos, list);
    EXPECT_EQ(list.count, 218);
}

}  // namespace
