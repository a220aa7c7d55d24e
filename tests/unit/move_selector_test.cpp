/*
 * Checks which moves a MoveSelector hands out and in what order, against a list built without the
 * move generators. Each test sets a position, and where needed killers or history counters, before
 * it constructs a selector, then drains the selector with next_move until it returns 0. The result
 * is compared as a sorted list where only the content matters, or move by move where the order
 * does. The stage table and the history table are global, so the fixture prepares them before
 * every test. The last tests expect the process to end on a bad table move or a bad stage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/types.h"
#include "search/history.h"
#include "search/move_selector.h"
#include "search/search_thread.h"
#include "tests/perft/perft_selector.h"

namespace {

using Moves = std::vector<Move>;

// Together they bring in castling, en passant, promotions and checks. In the one with a bishop on
// e4 and kings on c6 and a8, the white king itself blocks the bishop's diagonal, which is the
// special case in the quiescence test.
const char* const FIXTURES[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "k7/8/2K5/8/4B3/8/8/8 w - - 0 1",
    "4k3/1P6/8/8/8/8/6p1/R3K2R b KQ - 0 1",
};

const MoveType MOVE_TYPES[] = {MOVE_QUIET,         MOVE_CAPTURE,       MOVE_CASTLE,        MOVE_PROMOTE_KNIGHT,
                               MOVE_PROMOTE_BISHOP, MOVE_PROMOTE_ROOK, MOVE_PROMOTE_QUEEN, MOVE_EN_PASSANT};

// Promotions belong here even when they capture nothing, so a plain pawn step to the last rank is
// expected among the captures and not among the quiet checks.
bool is_capture_stage_move(Move m) {
    const MoveType t = move_type(m);
    return t == MOVE_CAPTURE || t == MOVE_EN_PASSANT || move_is_promotion(m);
}

Square king_square(const Position& pos, Color c) { return bit_scan(pos.bitboards[make_piece(c, KING)]); }

// Every legal move, found without the generators: each encodable move of an
// own piece that passes the pseudo-legality and legality tests and, in check,
// answers the check (a non-king move must capture a knight or pawn checker,
// and only the king may move out of a double check).
Moves legal_moves(const Position& pos) {
    // The men giving check to the side to move; zero when it is not in check.
    const Bitboard checkers = pos.state->checkers;
    Moves result;
    Bitboard own = pos.bitboards[pos.side];
    while (own) {
        const Square from = bit_pop(own);
        const bool king = piece_kind(pos.board[from]) == KING;
        for (Square to = 0; to < 64; ++to)
            for (MoveType type : MOVE_TYPES) {
                const Move m = make_move(type, from, to);
                // Tries every type on all 64 squares, which is slow but independent of the
                // generators. The test must come first, as move_is_legal is meant for moves that
                // already fit the position.
                if (!pos.move_is_pseudo_legal(m)) continue;
                if (checkers && !king) {
                    // No single move of another man can answer two checks, so only king moves
                    // survive.
                    if (bit_count(checkers) > 1) continue;
                    const Square checker = bit_scan(checkers);
                    const PieceKind kind = piece_kind(pos.board[checker]);
                    // In an en passant capture the pawn taken is not on the target square but one
                    // rank behind it: for White, e5xd6 removes the pawn on d5, which is to - 8.
                    // Without this, a capture that removes a checking pawn would be missed.
                    const Square victim = type == MOVE_EN_PASSANT ? (pos.side == WHITE ? to - 8 : to + 8) : to;
                    // A knight or pawn check cannot be blocked, so the checker has to be taken.
                    // Against a sliding piece a block may also help, and that is left to
                    // move_is_legal.
                    if ((kind == KNIGHT || kind == PAWN) && victim != checker) continue;
                }
                if (pos.move_is_legal(m)) result.push_back(m);
            }
    }
    return result;
}

// Collects moves until next_move returns 0. When ratios is given, it receives one entry per move,
// in the same order.
Moves drain(MoveSelector& selector, const SearchThread& thread, std::vector<int>* ratios = nullptr) {
    Moves out;
    int ratio = 0;
    while (Move m = selector.next_move(thread, ratio)) {
        out.push_back(m);
        if (ratios) ratios->push_back(ratio);
        // Stops a selector that never ends. No chess position has anywhere near 400 legal moves,
        // so correct output is not cut off.
        if (out.size() > 400) break;
    }
    EXPECT_EQ(selector.next_move(thread, ratio), 0) << "an exhausted selector stays exhausted";
    return out;
}

// Ordering by the encoded value makes two lists comparable regardless of sequence. Duplicates stay
// in, so a move yielded twice still shows as a difference.
Moves sorted(Moves v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::string text(const Moves& moves) {
    std::string s;
    for (Move m : moves) s += move_to_uci(m) + " ";
    return s;
}

// Looks the text up among the legal moves, so the result carries the right move type. If nothing
// matches, the failure is recorded and 0 returned, but the calling test goes on.
Move uci(const Position& pos, const std::string& s) {
    for (Move m : legal_moves(pos))
        if (move_to_uci(m) == s) return m;
    ADD_FAILURE() << "no legal move " << s;
    return 0;
}

struct MoveSelectorTest : ::testing::Test {
    std::unique_ptr<SearchThread> thread = std::make_unique<SearchThread>();
    void SetUp() override {
        // Must run before the first selector is constructed, since selectors step through this
        // table.
        init_selector_stages();
        history_clear();
    }
    // One test writes to the global history table directly, and this keeps those values from
    // reaching tests that follow.
    void TearDown() override { history_clear(); }

    // Applies `check` to every fixture and to every position one legal move after it.
    template <typename Check>
    void for_fixtures_and_children(Check check) {
        for (const char* fen : FIXTURES) {
            thread->set_fen(fen);
            SCOPED_TRACE(fen);
            check();
            // The list is built once, before the loop body first runs, so playing and undoing
            // moves inside does not disturb it. Each move_do needs its move_undo before the next
            // move is tried.
            for (Move m : legal_moves(*thread)) {
                SCOPED_TRACE(move_to_uci(m));
                thread->move_do(m);
                check();
                thread->move_undo();
            }
        }
    }
};

// Equal scores must keep their order: {5, 9, 5, 9} gives the nines from places 1 and 3, then the
// fives from 0 and 2. The value close to the smallest int would overflow in a comparison done by
// subtraction.
TEST(MoveListSortTest, HighestFirstAndStable) {
    struct Case {
        std::vector<int> scores;
        std::vector<int> order;  // expected original indexes
    };
    const Case cases[] = {
        {{5, 9, 5, 9}, {1, 3, 0, 2}},
        {{}, {}},
        {{-4}, {0}},
        {{3, 2, 1}, {0, 1, 2}},
        {{1, 2, 3}, {2, 1, 0}},
        {{0, -2147483646, 7, 0, 7}, {2, 4, 0, 3, 1}},
    };
    for (const Case& c : cases) {
        MoveList list{};
        for (int s : c.scores) {
            // The moves are just tags, 100 plus the original place, so the result shows where each
            // entry came from and whether its score travelled with it.
            list.moves[list.count] = 100 + list.count;
            list.scores[list.count++] = s;
        }
        list.sort();
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(list.moves[i], 100 + c.order[i]);
            EXPECT_EQ(list.scores[i], c.scores[c.order[i]]);
        }
    }
}

TEST_F(MoveSelectorTest, MainSelectorYieldsEveryLegalMoveOnce) {
    for_fixtures_and_children([&] {
        const Moves expected = sorted(legal_moves(*thread));
        // No table move, and killers from ply 0. In this form the last number chooses the killer
        // slots, while with QuiescenceSelector it is the depth.
        MoveSelector selector(*thread, 0, 0);
        const Moves got = drain(selector, *thread);
        EXPECT_EQ(sorted(got), expected) << text(got);
        if (thread->state->checkers) {
            // In check the quiescence selector may not leave anything out: it must yield all
            // evasions, losing and quiet ones included.
            MoveSelector qs(*thread, 0, 0, QuiescenceSelector{});
            EXPECT_EQ(sorted(drain(qs, *thread)), expected) << "quiescence in check";
        }
    });
}

// Not in check: the captures (and promotions) that are legal and do not lose
// material, then at depth 0 the legal quiet checks that do not lose material.
// The check generator also lists every king move when the king itself shields
// a discovered check.
TEST_F(MoveSelectorTest, QuiescenceYieldsSafeCapturesThenSafeChecks) {
    for_fixtures_and_children([&] {
        if (thread->state->checkers) return;
        const Color us = thread->side;
        // Men of the side to move that stand between one of its own sliding pieces and the enemy
        // king.
        const Bitboard shields = thread->discovered_check_candidates(king_square(*thread, us ^ 1));
        Moves captures, checks;
        for (Move m : legal_moves(*thread)) {
            if (thread->move_see(m) < 0) continue;
            if (is_capture_stage_move(m)) {
                // Castling is neither a capture nor MOVE_QUIET, so it is expected in neither list,
                // even when the rook would give check.
                captures.push_back(m);
            } else if (move_type(m) == MOVE_QUIET) {
                // Such a king has all its safe steps listed, also those that stay on the line and
                // give no check, so the check test alone would expect too few moves.
                const bool shielding_king = move_from(m) == king_square(*thread, us) && (shields & square_bit(move_from(m)));
                thread->move_do(m);
                // Playing the move and reading the checkers avoids relying on move_is_check. After
                // move_do they are the men attacking the opponent's king.
                const bool check = thread->state->checkers != 0;
                thread->move_undo();
                if (check || shielding_king) checks.push_back(m);
            }
        }
        // Depths 0 and 3 include the quiet checks, and -1 stops after the captures.
        for (int depth : {0, 3, -1}) {
            MoveSelector selector(*thread, 0, depth, QuiescenceSelector{});
            const Moves got = drain(selector, *thread);
            // Splitting the output at the number of captures also proves that they all come before
            // the checks. The minimum keeps the iterators in range when too few moves arrive, and
            // the comparison then fails as it should.
            const size_t n = std::min(got.size(), captures.size());
            EXPECT_EQ(sorted(Moves(got.begin(), got.begin() + n)), sorted(captures)) << depth << ": " << text(got);
            const Moves rest(got.begin() + n, got.end());
            EXPECT_EQ(sorted(rest), depth < 0 ? Moves{} : sorted(checks)) << depth << ": " << text(got);
        }
    });
}

// White: e4xd5 wins back what it gives; Nc3xd5 and Qd1xd5 lose material.
constexpr const char* ORDER_FEN = "4k3/8/4p3/3p4/4P3/2N5/8/3QK3 w - - 0 1";

TEST_F(MoveSelectorTest, MainSequenceOrder) {
    thread->set_fen(ORDER_FEN);
    const Move good = uci(*thread, "e4d5");
    const Move bad_knight = uci(*thread, "c3d5");
    const Move bad_queen = uci(*thread, "d1d5");
    const Move queen_quiet = uci(*thread, "d1d3");
    const Move knight_quiet = uci(*thread, "c3b5");
    const Move king_quiet = uci(*thread, "e1f2");
    const Move blocked = make_move(MOVE_QUIET, E4, E6);          // not pseudo-legal here
    // The squares fit the knight, but d5 is occupied, so as a quiet move it must be refused. The
    // real capture on d5 still has to appear, among the losing ones.
    const Move capture_killer = make_move(MOVE_QUIET, C3, D5);  // a quiet move onto a man

    // The table move and the two killers of one run. Each killer is expected once, after the good
    // capture, unless it equals the table move, equals the other killer or does not fit the
    // position.
    struct Case {
        const char* name;
        Move tt, k1, k2;
        Moves head;  // expected moves between the good captures and the quiet moves
    };
    const Case cases[] = {
        {"two killers", queen_quiet, knight_quiet, king_quiet, {knight_quiet, king_quiet}},
        {"table move equal to killer 1", queen_quiet, queen_quiet, king_quiet, {king_quiet}},
        {"table move equal to killer 2", queen_quiet, king_quiet, queen_quiet, {king_quiet}},
        {"equal killers yielded once", 0, knight_quiet, knight_quiet, {knight_quiet}},
        {"killers that do not fit the position", 0, blocked, capture_killer, {}},
        {"no killers", 0, 0, 0, {}},
    };
    const Moves all = legal_moves(*thread);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same ply 4 is given to the selector below; killers stored at another ply would not
        // be found.
        thread->killers[4][0].store(c.k1);
        thread->killers[4][1].store(c.k2);
        MoveSelector selector(*thread, c.tt, 4);
        const Moves got = drain(selector, *thread);
        Moves expected;
        if (c.tt) expected.push_back(c.tt);
        if (c.tt != good) expected.push_back(good);
        expected.insert(expected.end(), c.head.begin(), c.head.end());
        // Guards the slices below: the fixed opening moves and the two losing captures at the end
        // must both fit.
        ASSERT_GE(got.size(), expected.size() + 2) << text(got);
        EXPECT_EQ(Moves(got.begin(), got.begin() + expected.size()), expected) << text(got);
        EXPECT_EQ(Moves(got.end() - 2, got.end()), (Moves{bad_knight, bad_queen})) << "losing captures last";
        // The checks above cover only the two ends, so this one makes sure that nothing in between
        // is missing or doubled.
        EXPECT_EQ(sorted(got), sorted(all)) << text(got);
    }
}

TEST_F(MoveSelectorTest, OnlyQuietStageMovesReportTheirHistoryRatio) {
    thread->set_fen(ORDER_FEN);
    const Move knight_quiet = uci(*thread, "c3b5");
    const Move queen_quiet = uci(*thread, "d1d3");
    // One try without success halves the ratio of both moves.
    for (Move m : {knight_quiet, queen_quiet})
        history_table.tries[thread->board[move_from(m)]][move_from(m)][move_to(m)] = 2;
    thread->killers[0][0].store(knight_quiet);
    thread->killers[0][1].store(0);
    MoveSelector selector(*thread, 0, 0);
    std::vector<int> ratios;
    const Moves got = drain(selector, *thread, &ratios);
    for (size_t i = 0; i < got.size(); ++i) {
        // The knight move has the same halved entry but is yielded as a killer, so it must report
        // the full 16384. The other quiet moves also give 16384, because their counters were not
        // touched.
        const int expected = got[i] == queen_quiet ? 8192 : 16384;  // the killer comes from its own stage
        EXPECT_EQ(ratios[i], expected) << move_to_uci(got[i]);
    }
    // Without this the loop would pass even if the queen move, the only one expected to show 8192,
    // never came.
    EXPECT_NE(std::find(got.begin(), got.end(), queen_quiet), got.end());
}

TEST_F(MoveSelectorTest, TableMoveComesFirstInEverySequence) {
    // A position, its table move and the kind of selector to run. The depth goes to the
    // constructor's last parameter, which a main selector takes as the ply of its killers.
    struct Case {
        const char* fen;
        const char* tt;
        bool quiescence;
        int depth;
    };
    const Case cases[] = {
        {ORDER_FEN, "d1d3", true, -1},  // a quiet table move in a captures-only sequence
        {ORDER_FEN, "c3d5", true, 0},   // a losing capture
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", "d2d4", false, 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", "f1f2", true, 0},
        // In check: the table move must be one of the evasions.
        {"4k3/8/8/8/8/3n4/8/R2RK3 w - - 0 1", "d1d3", false, 0},
        {"4k3/8/8/8/8/3n4/8/R2RK3 w - - 0 1", "d1d3", true, 0},
        {"4k3/8/8/8/8/3n4/8/R2RK3 w - - 0 1", "e1e2", true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tt);
        thread->set_fen(c.fen);
        const Move tt = uci(*thread, c.tt);
        MoveSelector selector = c.quiescence ? MoveSelector(*thread, tt, c.depth, QuiescenceSelector{})
                                             : MoveSelector(*thread, tt, c.depth);
        const Moves got = drain(selector, *thread);
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0], tt);
        // The generated stages contain the table move again and have to skip it there.
        EXPECT_EQ(std::count(got.begin(), got.end(), tt), 1);
    }
}

// White is mated by the queen on h4, so no evasion may be listed, and the first call must already
// return 0 in both kinds of selector.
TEST_F(MoveSelectorTest, CheckmatedSideGetsNoMove) {
    thread->set_fen("rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3");
    MoveSelector main_selector(*thread, 0, 0);
    EXPECT_EQ(main_selector.list.count, 0);
    EXPECT_TRUE(drain(main_selector, *thread).empty());
    MoveSelector qs(*thread, 0, 0, QuiescenceSelector{});
    EXPECT_TRUE(drain(qs, *thread).empty());
}

TEST_F(MoveSelectorTest, EvasionsThatLoseMaterialComeLast) {
    // The rook check is blocked by Ng1-e2 (the king retakes: even) or by
    // Qd1-e2 (the queen for a rook), or the king steps aside.
    thread->set_fen("4r1k1/8/8/8/8/8/8/3QK1N1 w - - 0 1");
    MoveSelector selector(*thread, 0, 0);
    const Moves got = drain(selector, *thread);
    EXPECT_EQ(sorted(got), sorted(legal_moves(*thread)));
    bool seen_losing = false;
    for (Move m : got) {
        const bool losing = thread->move_see(m) < 0;
        // Once a move that loses material has been seen, no other kind may follow.
        EXPECT_FALSE(seen_losing && !losing) << text(got);
        seen_losing = seen_losing || losing;
    }
    // If the position offered no losing evasion, the order check above would prove nothing.
    EXPECT_TRUE(seen_losing) << text(got);
}

// Published perft counts, every node's moves taken from a main-search
// selector, and the quiescence selector checked at every node of smaller trees.
TEST_F(MoveSelectorTest, PerftThroughTheSelector) {
    struct Case {
        const char* fen;
        int depth;
        uint64_t leaves;
        // The quiescence walk gets its own depth, in most rows smaller than that of the leaf
        // count.
        int walk_depth;
    };
    // The rows with 9467 leaves are one position with the colours swapped, so a difference between
    // them points to code that treats White and Black unequally.
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 4, 197281, 3},
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862, 2},
        {"8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1", 4, 43238, 3},
        {"r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467, 3},
        {"r2q1rk1/pP1p2pp/Q4n2/bbp1p3/Np6/1B3NBn/pPPP1PPP/R3K2R b KQ - 0 1", 3, 9467, 2},
        {"rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379, 2},
        {"r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10", 3, 89890, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        thread->set_fen(c.fen);
        EXPECT_EQ(selector_perft(*thread, c.depth), c.leaves);
        QuiescenceWalk walk;
        std::vector<Move> path;
        quiescence_selector_walk(*thread, c.walk_depth, walk, path);
        EXPECT_EQ(walk.mismatches, 0u) << "first after " << text(walk.first_mismatch);
        // A walk that stopped early would also report no mismatches, so it must have visited a
        // fair number of nodes.
        EXPECT_GT(walk.nodes, 100u);
        // Back at ply 0, every move played during both walks has been undone.
        EXPECT_EQ(thread->ply, 0);
    }
}

using MoveSelectorDeathTest = MoveSelectorTest;

// A table move comes from a lookup that can hit an entry of another position, so it may not fit
// the board at all. The selector must end the process with code 1 and not hand such a move to the
// search.
TEST_F(MoveSelectorDeathTest, BadTableMoveIsFatal) {
    struct Case {
        const char* fen;
        Move tt;
    };
    const Case cases[] = {
        {"4r1k1/8/8/8/4N3/8/8/4K3 w - - 0 1", make_move(MOVE_QUIET, E4, C5)},  // pinned knight: not legal
        {"4k3/8/8/8/8/4p3/4P3/4K3 w - - 0 1", make_move(MOVE_QUIET, E2, E4)},  // blocked: not pseudo-legal
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", make_move(MOVE_CAPTURE, E1, E2)},    // nothing to capture
        // In check by a knight or a pawn the legality test alone would let a
        // move through that leaves the king attacked (a table key collision).
        {"4k3/8/8/8/8/3n4/8/R3K3 w - - 0 1", make_move(MOVE_QUIET, A1, A2)},   // knight check ignored
        {"4k3/8/8/8/8/8/3p4/R3K3 w - - 0 1", make_move(MOVE_QUIET, A1, A5)},   // pawn check ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        thread->set_fen(c.fen);
        // Both kinds of selector must refuse the move. Construction and the first next_move are
        // inside the tested statement, so it does not matter which of them notices.
        for (bool quiescence : {false, true}) {
            EXPECT_EXIT(
                {
                    MoveSelector selector = quiescence ? MoveSelector(*thread, c.tt, 0, QuiescenceSelector{})
                                                       : MoveSelector(*thread, c.tt, 0);
                    int ratio;
                    selector.next_move(*thread, ratio);
                },
                ::testing::ExitedWithCode(1), "Wrong ttMove!");
        }
    }
}

// Setting stage_index by hand makes the next step read an entry that matches no stage. The
// selector must end the process there, as returning 0 would look like the normal end of the moves.
TEST_F(MoveSelectorDeathTest, UnknownStageIsFatal) {
    thread->set_fen(FIXTURES[0]);
    EXPECT_EXIT(
        {
            MoveSelector selector(*thread, 0, 0);
            selector.stage_index = 22;  // entry 23 holds a start position, not a stage
            int ratio;
            selector.next_move(*thread, ratio);
        },
        ::testing::ExitedWithCode(1), "State of move generator is wrong!22");
}

}  // namespace
