// PV search: the nodes of the principal variation, searched with a full
// window. The first move gets the full window; every later one is refuted
// first by a (possibly reduced) zero-window search and searched again with the
// full window only when it beats alpha. PV nodes prune nothing and extend
// generously, the reply-to-capture extension included.
#include <algorithm>

#include "eval/evaluate.h"
#include "search/history.h"
#include "search/move_selector.h"
#include "search/prefetching_make.h"
#include "search/pruning.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/split_point.h"
#include "search/threads.h"
#include "search/tt.h"

namespace {

constexpr int INTERNAL_DEEPENING_DEPTH = 3;
constexpr int SINGULAR_DEPTH = 5;
constexpr int SEE_REPLY_LIMIT = -100;

}  // namespace

// Returns the child's depth: depth itself is an extension, depth - 1 the ordinary step. The cheap
// tests come first, so move_see runs only for a move that could earn the reply-to-capture
// extension. child_reply becomes 1 only when that extension is given; the child receives it as
// reply and then cannot give the same extension, so it never falls on two plies in a row.
int SearchThread::move_depth(Move move, bool gives_check, bool single_reply, uint8_t reply, uint8_t& child_reply,
                             int depth) {
    child_reply = 0;
    if (single_reply) return depth;
    if (gives_check) return depth;
    if (move_pushes_passer(move)) return depth;
    const Piece target = board[move_to(move)];
    if (target != PIECE_NONE && piece_kind(target) >= KNIGHT && piece_kind(target) <= QUEEN && is_few_pieces())
        return depth;
    if (state->captured == PIECE_NONE || reply == 1 || move_see(move) < SEE_REPLY_LIMIT) return depth - 1;
    child_reply = 1;
    return depth;
}

int SearchThread::search_pv(uint8_t reply, Move* pv, int alpha, int beta, int ply, int depth) {
    count_node();
    // An empty line is set first, so a return before any move raises alpha leaves no stale moves.
    // search_root tests for this and keeps its old line when it gets an empty one.
    pv[0] = 0;
    Move best_move = 0;
    // The mate limits below may narrow the window; the kind of bound stored at the end is judged
    // against these original values.
    const int alpha_called = alpha;
    const int beta_called = beta;

    if (is_draw()) return 0;
    search_raise_seldepth(ply);

    const uint64_t key = state->key;
    TranspositionEntry* bucket;
    TranspositionData tt;
    const bool hit = transposition_table.probe(bucket, key, tt, ply);
    // Only an exact entry of sufficient depth ends the node here. Lower and upper bounds still
    // supply their move for ordering.
    if (hit && tt.bound == BOUND_EXACT && tt.depth >= depth) return tt.value;
    Move tt_move = hit ? tt.move : 0;

    if (depth <= 0) return qsearch(pv, alpha, beta, ply, 0);

    const bool in_check = state->checkers != 0;
    // The worst case in check is being mated now; otherwise the opponent needs a move first, so
    // mate is two plies away. At ply 4 the floors are 4 - MATE_SCORE and 6 - MATE_SCORE.
    const int lower = in_check ? ply - MATE_SCORE : ply - (MATE_SCORE - 2);
    if (alpha < lower) {
        alpha = lower;
        if (beta <= lower) return lower;
    }
    if (beta > MATE_SCORE - ply) {
        beta = MATE_SCORE - ply;
        if (alpha >= beta) return beta;
    }

    if (ply >= MAX_PLY - 1) return evaluate(*this, *this);

    Move child_pv[MAX_PLY + 1];
    child_pv[0] = 0;
    // Without a table move, a shallower search of this same node finds one to try first. Depth 4
    // uses min(2, 1) = 1 and depth 10 uses min(5, 7) = 5, so the recursion always shrinks.
    if (tt_move == 0 && depth > INTERNAL_DEEPENING_DEPTH) {
        const int shallow = std::min(depth / 2, depth - 3);
        int v = search_pv(0, child_pv, alpha, beta, ply, shallow);
        // Failing low leaves child_pv empty, so the search is repeated below alpha just to obtain
        // a move; its score is ignored.
        if (v <= alpha && is_no_mate_score(alpha))
            search_pv(0, child_pv, -MATE_SCORE, alpha, ply, shallow);
        tt_move = child_pv[0];
    }

    MoveSelector selector(*this, tt_move, ply);
    if (in_check && selector.list.count == 0) return ply - MATE_SCORE;
    const bool single_reply = in_check && selector.list.count == 1;
    const NodeRules rules = pv_rules(depth, ply, in_check);

    Move searched[MOVE_LIST_CAPACITY];
    int move_count = 0;
    int ratio;
    // Computed once, since move_undo brings back the same position before each later move is
    // tested.
    const Bitboard check_candidates = discovered_check_candidates();
    while (alpha < beta) {
        Move move = selector.next_move(*this, ratio);
        if (move == 0) break;
        prefetch_child_bucket(*this, move);

        uint8_t child_reply;
        const bool gives_check = move_is_check(move, check_candidates);
        int child_depth = move_depth(move, gives_check, single_reply, reply, child_reply, depth);
        searched[move_count++] = move;

        // The test is worth its cost only if the table move is not already extended. It must run
        // before the move is made, because it examines this position.
        if (depth > SINGULAR_DEPTH && hit && move == tt_move && child_depth < depth &&
            move_is_singular(*this, move, tt.bound, tt.depth, tt.value, ply, depth))
            child_depth = depth;

        move_do_for_search(*this, move);
        int v;
        if (move_count == 1) {
            v = -search_pv(child_reply, child_pv, -beta, -alpha, ply + 1, child_depth);
        } else {
            const int reduction = pv_move_reduction(*this, rules, move, child_depth, gives_check, move_count);
            // search_reduced returns the score from this node's side, so unlike the search_pv
            // calls it is not negated.
            v = search_reduced(alpha, ply + 1, child_depth, reduction);
            if (v > alpha) v = -search_pv(child_reply, child_pv, -beta, -alpha, ply + 1, child_depth);
        }
        move_undo();

        // The 0 is no real score. Callers test should_stop before using it, and the move is
        // already undone, so the board is restored on the way out.
        if (should_stop()) return 0;

        if (v > alpha) {
            pv_update(pv, move, child_pv, ply);
            best_move = move;
            alpha = v;
        }

        if (alpha < beta && node_may_split(*this, depth, single_reply, beta) &&
            threads_split(false, alpha, beta, ply, depth, in_check, reply, best_move, move_count, v, 0, pv,
                          searched, selector, *this))
            break;
    }

    // Checkmate has returned above, so having no move here means stalemate.
    if (move_count == 0) return 0;
    if (should_stop()) return 0;
    // This draw depends on the moves that led here, so it returns before anything is stored under
    // the position's key.
    if (in_check && alpha > 0 && is_check_sequence(ply)) return 0;

    if (alpha >= beta_called || alpha > alpha_called) {
        Move others[MOVE_LIST_CAPACITY];
        int other_count = 0;
        for (int i = 0; i < move_count; ++i)
            if (searched[i] != best_move) others[other_count++] = searched[i];
        history_update(*this, best_move, others, other_count, ply, depth);
        // A score that reaches only the mate-clipped beta is stored as exact, because no higher
        // score is possible at this ply.
        transposition_table.store(bucket, key, depth, alpha, alpha >= beta_called ? BOUND_LOWER : BOUND_EXACT,
                                  best_move, ply);
    } else {
        // No move beat alpha, so the earlier table move is kept for ordering the next visit.
        transposition_table.store(bucket, key, depth, alpha, BOUND_UPPER, tt_move, ply);
    }
    return alpha;
}
