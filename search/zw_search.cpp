// Zero-window search: is the position worth at least beta? Almost every node
// is searched this way, so the pruning lives here: table cutoffs, razoring,
// static null move, null move with verification, internal deepening, singular
// and check extensions, futility and move-count pruning and late-move
// reductions. Cheap tests come first.
#include <algorithm>
#include <optional>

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

// The table entry as the node reads it (all zero on a miss). A mate score is
// good for any depth: a shallower one counts as a bound of the node's depth.
struct NodeEntry {
    Move move = 0;
    int depth = 0;
    int bound = 0;
    int value = 0;
};

NodeEntry node_entry(const TranspositionData& data, int depth) {
    NodeEntry entry{data.move, data.depth, data.bound, data.value};
    if (entry.depth < depth) {
        if (entry.value < -TABLE_MATE_SCORE && (entry.bound == BOUND_UPPER || entry.bound == BOUND_EXACT)) {
            entry.bound = BOUND_UPPER;
            entry.depth = depth;
        } else if (entry.value > TABLE_MATE_SCORE && (entry.bound == BOUND_LOWER || entry.bound == BOUND_EXACT)) {
            entry.bound = BOUND_LOWER;
            entry.depth = depth;
        }
    }
    return entry;
}

// The table cutoff: an entry deep enough whose bound decides the question.
bool entry_ends_node(const NodeEntry& entry, int depth, int beta) {
    if (entry.depth < depth) return false;
    return entry.bound == BOUND_EXACT || (entry.bound == BOUND_LOWER && entry.value >= beta) ||
           (entry.bound == BOUND_UPPER && entry.value < beta);
}

// The static evaluation, narrowed by the entry's bound when there is one.
int node_evaluation(SearchThread& thread, bool in_check, int depth, bool hit, const NodeEntry& entry) {
    if (in_check && depth > IN_CHECK_EVAL_MAX_DEPTH) return -MATE_SCORE;
    if (!hit) return evaluate(thread, thread);
    if (entry.bound == BOUND_EXACT) return entry.value;
    if (entry.bound == BOUND_LOWER) return std::max(evaluate(thread, thread), entry.value);
    return std::min(evaluate(thread, thread), entry.value);
}

// What the forward pruning reads of its node.
struct PruningNode {
    int beta;
    int ply;
    int depth;
    int eval;
    Move tt_move;
    uint64_t key;
    TranspositionEntry* bucket;
    bool window_holds_no_mate;
};

// Razoring and static null-move pruning, at small depths: the node's score
// when one of them ends the node.
std::optional<int> small_depth_cutoff(SearchThread& thread, const PruningNode& node, bool big_enough) {
    const int us = thread.side;
    const Bitboard seventh = us == WHITE ? rank_masks[6] : rank_masks[1];
    if (node.tt_move == 0 && node.window_holds_no_mate &&
        (thread.bitboards[make_piece(us, PAWN)] & seventh) == 0) {
        const int limit = node.beta - RAZOR_MARGIN_PER_PLY * node.depth - RAZOR_MARGIN;
        if (node.eval < limit) {
            const int v = thread.qsearch(nullptr, limit - 1, limit, node.ply, 0);
            if (v < limit) return v;
        }
    }
    const int margin = STATIC_NULL_MARGIN_PER_PLY * node.depth;
    if (node.window_holds_no_mate && big_enough && node.eval >= node.beta + margin) return node.eval - margin;
    return std::nullopt;
}

// The null move, verified by a shallower search of the node itself at larger
// depths: the node's score when it ends the node (0 when the search is being
// stopped).
std::optional<int> null_move_cutoff(SearchThread& thread, const PruningNode& node) {
    const int beta = node.beta, depth = node.depth;
    int null_depth = depth - NULL_MOVE_REDUCTION + depth / NULL_MOVE_DEPTH_STEP;
    if (depth > NULL_MOVE_EXTRA_MIN_DEPTH && node.eval - beta > NULL_MOVE_EXTRA_MARGIN) null_depth -= 1;
    move_do_for_search(thread, 0);
    int v = -thread.search(1 - beta, false, node.ply + 1, null_depth, 0);
    thread.move_undo();
    if (v >= beta && depth > NULL_VERIFY_REDUCTION)
        v = thread.search(beta, true, node.ply, depth - NULL_VERIFY_REDUCTION, 0);
    if (thread.should_stop()) return 0;
    if (v >= beta) {
        transposition_table.store(node.bucket, node.key, depth, v, BOUND_LOWER, node.tt_move, node.ply);
        return v;
    }
    return std::nullopt;
}

// Forward pruning, before any move is searched: razoring and static null move
// at small depths, the null move, and at small depths without a null move a
// quiescence search that confirms a hopeless evaluation. The node's score when
// one of them ends the node.
std::optional<int> forward_pruning(SearchThread& thread, const PruningNode& node, bool null_allowed,
                                   bool in_check) {
    bool null_searched = false;
    if (null_allowed && !in_check) {
        const int us = thread.side;
        const bool big_enough = thread.counts[us] - thread.counts[make_piece(us, PAWN)] > 2;
        if (node.depth <= RAZOR_MAX_DEPTH)
            if (std::optional<int> v = small_depth_cutoff(thread, node, big_enough)) return v;
        if (node.depth > 1 && node.window_holds_no_mate && big_enough &&
            (node.depth <= NULL_MOVE_ANY_EVAL_MAX_DEPTH || node.eval >= node.beta)) {
            if (std::optional<int> v = null_move_cutoff(thread, node)) return v;
            null_searched = true;
        }
    }
    if (!null_searched && node.depth <= RAZOR_MAX_DEPTH && node.eval < node.beta - SMALL_DEPTH_MARGIN) {
        const int v = thread.qsearch(nullptr, node.beta - 1, node.beta, node.ply, 0);
        if (v < node.beta) return v;
    }
    return std::nullopt;
}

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
    TranspositionData data;
    bool hit = transposition_table.probe(bucket, key, data, ply);
    NodeEntry entry;
    if (hit) {
        entry = node_entry(data, depth);
        if (entry_ends_node(entry, depth, beta)) return entry.value;
    }

    if (depth <= 0) return qsearch(nullptr, alpha, beta, ply, 0);

    const bool in_check = state->checkers != 0;
    const int lower = in_check ? ply - MATE_SCORE : ply - (MATE_SCORE - 2);
    if (lower >= beta) return lower;
    if (MATE_SCORE - ply < beta) return MATE_SCORE - ply;

    if (ply >= MAX_PLY - 1) return evaluate(*this, *this);

    const int eval = node_evaluation(*this, in_check, depth, hit, entry);
    const bool window_holds_no_mate = is_no_mate_score(beta);
    const PruningNode pruning{beta, ply, depth, eval, entry.move, key, bucket, window_holds_no_mate};
    if (std::optional<int> v = forward_pruning(*this, pruning, null_allowed, in_check)) return *v;

    // Internal deepening finds a first move when the table has none.
    if (entry.move == 0 && depth > INTERNAL_DEEPENING_DEPTH && transposition_table.can_store(bucket, depth / 2)) {
        const int v = search(beta, false, ply, depth / 2, 0);
        TranspositionData fresh;
        if (v >= beta && transposition_table.probe(bucket, key, fresh, ply)) {
            hit = true;
            entry = node_entry(fresh, depth);
        }
    }
    const Move tt_move = entry.move;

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
            move_is_singular(*this, move, entry.bound, entry.depth, entry.value, ply, depth))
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
        if (excluded == 0 && node_may_split(*this, depth, single_reply, beta) &&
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
