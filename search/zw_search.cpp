// Zero-window search: is the position worth at least beta? Almost every node
// is searched this way, so the pruning lives here: table cutoffs, razoring,
// static null move, null move with verification, internal deepening, singular
// and check extensions, futility and move-count pruning and late-move
// reductions. Cheap tests come first.
#include <algorithm>

#include "eval/evaluate.h"
#include "board/tables.h"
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

constexpr int RAZOR_MARGIN_PER_PLY = 8;
constexpr int RAZOR_MARGIN = 512;
constexpr int RAZOR_MAX_DEPTH = 3;
constexpr int STATIC_NULL_MARGIN_PER_PLY = 126;
// The null move's child is searched NULL_MOVE_REDUCTION plies shallower than
// the node, a ply less for every NULL_MOVE_DEPTH_STEP plies of depth, and a ply
// more above NULL_MOVE_EXTRA_MIN_DEPTH when the evaluation beats beta by the
// extra margin.
constexpr int NULL_MOVE_REDUCTION = 4;
constexpr int NULL_MOVE_DEPTH_STEP = 16;
constexpr int NULL_MOVE_EXTRA_MIN_DEPTH = 6;
constexpr int NULL_MOVE_EXTRA_MARGIN = 210;
// Up to this depth the null move is tried whatever the evaluation; deeper,
// only when the evaluation reaches beta.
constexpr int NULL_MOVE_ANY_EVAL_MAX_DEPTH = 4;
constexpr int NULL_VERIFY_REDUCTION = 5;
constexpr int SMALL_DEPTH_MARGIN = 300;
// A node in check is evaluated only up to this depth: deeper, nothing it does
// reads the evaluation.
constexpr int IN_CHECK_EVAL_MAX_DEPTH = 3;
constexpr int INTERNAL_DEEPENING_DEPTH = 7;
constexpr int SINGULAR_DEPTH = 7;
constexpr int TABLE_MATE_SCORE = 29850;
constexpr int SEE_CHECK_LIMIT = -100;

}  // namespace

int SearchThread::move_depth_by_check(Move move, bool gives_check, bool keep_depth, int depth) {
    if (keep_depth) return depth;
    if (gives_check && move_see(move) >= SEE_CHECK_LIMIT) return depth;
    return depth - 1;
}

// A later move of a node, tried with the zero window at alpha: reduced first,
// then at half the reduction, then at full depth, each only while it beats alpha.
int SearchThread::search_reduced(int alpha, int child_ply, int depth, int reduction) {
    int v = alpha + 1;
    if (reduction > 0) {
        v = -search(-alpha, true, child_ply, depth - reduction, 0);
        if (v > alpha && reduction > 1) v = -search(-alpha, true, child_ply, depth - reduction / 2, 0);
    }
    if (v > alpha) v = -search(-alpha, true, child_ply, depth, 0);
    return v;
}

int SearchThread::search(int beta, bool null_allowed, int ply, int depth, Move excluded) {
    count_node();
    const int alpha = beta - 1;
    int best_score = alpha;
    Move best_move = 0;

    if (is_draw()) return 0;
    search_raise_seldepth(ply);

    uint64_t key = state->key;
    if (excluded != 0) key ^= search_control.exclusion_key;

    TranspositionEntry* bucket;
    TranspositionData tt;
    bool hit = transposition_table.probe(bucket, key, tt, ply);
    Move tt_move = 0;
    int tt_depth = 0, tt_bound = 0, tt_value = 0;
    auto take_entry = [&](const TranspositionData& data) {
        tt_move = data.move;
        tt_depth = data.depth;
        tt_bound = data.bound;
        tt_value = data.value;
        // A mate score is good for any depth.
        if (tt_depth < depth) {
            if (tt_value < -TABLE_MATE_SCORE && (tt_bound == BOUND_UPPER || tt_bound == BOUND_EXACT)) {
                tt_bound = BOUND_UPPER;
                tt_depth = depth;
            } else if (tt_value > TABLE_MATE_SCORE && (tt_bound == BOUND_LOWER || tt_bound == BOUND_EXACT)) {
                tt_bound = BOUND_LOWER;
                tt_depth = depth;
            }
        }
    };
    if (hit) {
        take_entry(tt);
        if (tt_depth >= depth) {
            if (tt_bound == BOUND_EXACT) return tt_value;
            if (tt_bound == BOUND_LOWER && tt_value >= beta) return tt_value;
            if (tt_bound == BOUND_UPPER && tt_value < beta) return tt_value;
        }
    }

    if (depth <= 0) return qsearch(nullptr, alpha, beta, ply, 0);

    const bool in_check = state->checkers != 0;
    const int lower = in_check ? ply - MATE_SCORE : ply - (MATE_SCORE - 2);
    if (lower >= beta) return lower;
    if (MATE_SCORE - ply < beta) return MATE_SCORE - ply;

    if (ply >= MAX_PLY - 1) return evaluate(*this, *this);

    int eval;
    if (in_check && depth > IN_CHECK_EVAL_MAX_DEPTH)
        eval = -MATE_SCORE;
    else if (!hit)
        eval = evaluate(*this, *this);
    else if (tt_bound == BOUND_EXACT)
        eval = tt_value;
    else if (tt_bound == BOUND_LOWER)
        eval = std::max(evaluate(*this, *this), tt_value);
    else
        eval = std::min(evaluate(*this, *this), tt_value);

    // Forward pruning.
    const bool window_holds_no_mate = -MATE_BOUND <= beta && beta <= MATE_BOUND;
    bool small_depth_test = depth <= RAZOR_MAX_DEPTH;
    if (null_allowed && !in_check) {
        const int us = side;
        const bool big_enough = counts[us] - counts[make_piece(us, PAWN)] > 2;
        if (depth <= RAZOR_MAX_DEPTH) {
            const Bitboard seventh = us == WHITE ? rank_masks[6] : rank_masks[1];
            if (tt_move == 0 && window_holds_no_mate && (bitboards[make_piece(us, PAWN)] & seventh) == 0) {
                int limit = beta - RAZOR_MARGIN_PER_PLY * depth - RAZOR_MARGIN;
                if (eval < limit) {
                    int v = qsearch(nullptr, limit - 1, limit, ply, 0);
                    if (v < limit) return v;
                }
            }
            if (window_holds_no_mate && big_enough && eval >= beta + STATIC_NULL_MARGIN_PER_PLY * depth)
                return eval - STATIC_NULL_MARGIN_PER_PLY * depth;
        }
        if (depth == 1) {
            small_depth_test = true;
        } else if (!window_holds_no_mate || !big_enough || (depth > NULL_MOVE_ANY_EVAL_MAX_DEPTH && eval < beta)) {
            small_depth_test = depth <= RAZOR_MAX_DEPTH;
        } else {
            int null_depth = depth - NULL_MOVE_REDUCTION + depth / NULL_MOVE_DEPTH_STEP;
            if (depth > NULL_MOVE_EXTRA_MIN_DEPTH && eval - beta > NULL_MOVE_EXTRA_MARGIN) null_depth -= 1;
            move_do_for_search(*this, 0);
            int v = -search(1 - beta, false, ply + 1, null_depth, 0);
            move_undo();
            if (v >= beta && depth > NULL_VERIFY_REDUCTION) v = search(beta, true, ply, depth - NULL_VERIFY_REDUCTION, 0);
            if (should_stop()) return 0;
            if (v >= beta) {
                transposition_table.store(bucket, key, depth, v, BOUND_LOWER, tt_move, ply);
                return v;
            }
            small_depth_test = false;
        }
    }
    if (small_depth_test && depth <= RAZOR_MAX_DEPTH && eval < beta - SMALL_DEPTH_MARGIN) {
        int v = qsearch(nullptr, alpha, beta, ply, 0);
        if (v < beta) return v;
    }

    // Internal deepening finds a first move when the table has none.
    if (tt_move == 0 && depth > INTERNAL_DEEPENING_DEPTH && transposition_table.can_store(bucket, depth / 2)) {
        int v = search(beta, false, ply, depth / 2, 0);
        TranspositionData fresh;
        if (v >= beta && transposition_table.probe(bucket, key, fresh, ply)) {
            hit = true;
            take_entry(fresh);
        }
    }

    MoveSelector selector(*this, tt_move, ply);
    if (in_check && selector.list.count == 0) return ply - MATE_SCORE;
    const bool single_reply = in_check && selector.list.count == 1;

    const ZeroWindowRules rules = zero_window_rules(depth, ply, in_check, futility_value(eval, depth));

    Move searched[MOVE_LIST_CAPACITY];
    int move_count = 0;
    int failed_count = 0;
    int ratio;
    const Bitboard check_candidates = discovered_check_candidates();
    while (Move move = selector.next_move(*this, ratio)) {
        if (move == excluded) continue;
        prefetch_child_bucket(*this, move);

        const bool gives_check = move_is_check(move, check_candidates);
        int child_depth = move_depth_by_check(move, gives_check, single_reply, depth);
        ++move_count;

        if (depth > SINGULAR_DEPTH && move == tt_move && excluded == 0 && child_depth == depth - 1 && hit &&
            move_is_singular(*this, move, tt_bound, tt_depth, tt_value, ply, depth))
            child_depth = depth;

        // The killers are read after the singular search, which may have changed them.
        const int reduction = zero_window_move_reduction(*this, rules, move, child_depth, gives_check,
                                                         failed_count, ratio, alpha);
        if (reduction == MOVE_SKIPPED) continue;

        move_do_for_search(*this, move);
        const int v = search_reduced(alpha, ply + 1, child_depth, reduction);
        move_undo();

        if (should_stop()) return 0;

        if (v >= beta) {
            best_score = v;
            best_move = move;
            break;
        }
        searched[failed_count++] = move;

        // A search that excludes a move never shares its node: the split
        // loops know nothing of the excluded move.
        if (split_allowed.load(std::memory_order_relaxed) && depth > SPLIT_MIN_DEPTH && index == 0 &&
            !single_reply && excluded == 0 && window_holds_no_mate &&
            threads_split(true, best_score, beta, ply, depth, in_check, 0, best_move, move_count, failed_count,
                          rules.futility_value, nullptr, searched, selector, *this))
            break;
    }

    if (excluded == 0 && move_count == 0) return 0;
    if (should_stop()) return 0;
    if (in_check && best_score > 0 && is_check_sequence(ply)) return 0;

    if (best_score < beta) {
        transposition_table.store(bucket, key, depth, best_score, BOUND_UPPER, tt_move, ply);
        return best_score;
    }
    history_update(*this, best_move, searched, failed_count, ply, depth);
    transposition_table.store(bucket, key, depth, best_score, BOUND_LOWER, best_move, ply);
    return best_score;
}
