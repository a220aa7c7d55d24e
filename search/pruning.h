// The rules by which a move loop prunes a move, reduces its depth or extends
// it. The node searches, the root and the split loops all decide through the
// functions here, so a shared node treats its moves exactly as the same node
// unshared, and a rule changes in one place.
#pragma once

#include <algorithm>

#include "board/types.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/tt.h"

// Futility pruning of quiet moves, up to this depth, with the margin added to
// the static evaluation at depth 1, at even and at odd depths.
constexpr int FUTILITY_MAX_DEPTH = 5;
constexpr int FUTILITY_MARGIN_DEPTH_ONE = 100;
constexpr int FUTILITY_MARGIN_EVEN = 200;
constexpr int FUTILITY_MARGIN_ODD = 300;
// Move-count pruning, up to this depth: a quiet move whose history success
// ratio is below this share of 16384, divided by the depth rounded up to even,
// is skipped.
constexpr int MOVE_COUNT_MAX_DEPTH = 6;
constexpr double MOVE_COUNT_RATIO = 19660.8;
// Late moves are searched unreduced up to this depth.
constexpr int PLAIN_MAX_DEPTH = 2;

// The rows of reduction_table: the root and the PV nodes reduce by the first,
// the zero-window nodes by the second, which reduces more.
enum ReductionKind : int { REDUCTION_PV = 0, REDUCTION_ZERO_WINDOW = 1 };
// The table's last depth and move-number index; larger ones read it.
constexpr int REDUCTION_INDEX_MAX = 63;

inline int late_move_reduction(ReductionKind kind, int depth, int move_number) {
    return reduction_table[kind][std::min(depth, REDUCTION_INDEX_MAX)][std::min(move_number, REDUCTION_INDEX_MAX)];
}

// A zero-window node prunes its quiet moves when this value, the evaluation
// with its margin, is below alpha; beyond FUTILITY_MAX_DEPTH it is MATE_SCORE
// and prunes nothing.
constexpr int futility_value(int eval, int depth) {
    if (depth > FUTILITY_MAX_DEPTH) return MATE_SCORE;
    if (depth == 1) return eval + FUTILITY_MARGIN_DEPTH_ONE;
    return eval + (depth % 2 == 0 ? FUTILITY_MARGIN_EVEN : FUTILITY_MARGIN_ODD);
}

// What the move rules read of the node whose moves they judge. The root
// differs from the PV nodes below it: it reduces the moves out of a check like
// any other (in_check is false) and keeps no killers (spares_killers is false).
struct NodeRules {
    int depth;
    int ply;
    bool in_check;
    bool spares_killers;  // a killer of the ply is never reduced
};

// A zero-window node also prunes by move count and futility.
struct ZeroWindowRules {
    NodeRules node;
    int futility_value;      // futility_value() of the node's evaluation
    double ratio_threshold;  // history ratio below which a late move is skipped
};

constexpr NodeRules root_rules(int depth) { return {depth, 0, false, false}; }
constexpr NodeRules pv_rules(int depth, int ply, bool in_check) { return {depth, ply, in_check, true}; }
constexpr ZeroWindowRules zero_window_rules(int depth, int ply, bool in_check, int futility_value) {
    return {{depth, ply, in_check, true}, futility_value, MOVE_COUNT_RATIO / (depth + depth % 2)};
}

// The quiet-move test: a node prunes or reduces only a move that it makes out
// of no check, that is not extended (its child depth is below the node's; a
// child depth is the node's or one less), gives no check and pushes no passed
// pawn. The cheap tests come first.
inline bool move_is_quiet_enough(const Position& pos, const NodeRules& node, Move m, int child_depth,
                                 bool gives_check) {
    return !node.in_check && child_depth < node.depth && !gives_check && !pos.move_pushes_passer(m);
}

// Of those moves, the ones searched at reduced depth: at a node deeper than
// PLAIN_MAX_DEPTH, a move that is no capture, promotion, en passant or
// castling, nor (where the node spares them) a killer of the node's ply. The
// killers are read here, after anything the node searched before this move.
inline bool move_is_reducible(const SearchThread& thread, const NodeRules& node, Move m, bool tactical) {
    return node.depth > PLAIN_MAX_DEPTH && !tactical && move_type(m) != MOVE_CASTLE &&
           !(node.spares_killers && thread.is_killer(node.ply, m));
}

// The reduction of the root's or a PV node's move, number `move_number` (1-based).
inline int pv_move_reduction(const SearchThread& thread, const NodeRules& node, Move m, int child_depth,
                             bool gives_check, int move_number) {
    if (!move_is_quiet_enough(thread, node, m, child_depth, gives_check)) return 0;
    if (!move_is_reducible(thread, node, m, move_is_tactical(m))) return 0;
    return late_move_reduction(REDUCTION_PV, node.depth, move_number);
}

// What a zero-window node does with a move whose child depth is known: skip
// it (MOVE_SKIPPED), or search it reduced by the result (0 for no reduction).
// `failed_count` moves have failed low before it, `ratio` is its history
// success ratio and alpha the node's (beta - 1).
constexpr int MOVE_SKIPPED = -1;

inline int zero_window_move_reduction(const SearchThread& thread, const ZeroWindowRules& rules, Move m,
                                      int child_depth, bool gives_check, int failed_count, int ratio, int alpha) {
    const NodeRules& node = rules.node;
    if (!move_is_quiet_enough(thread, node, m, child_depth, gives_check)) return 0;
    if (node.depth <= MOVE_COUNT_MAX_DEPTH && failed_count >= node.depth && ratio < rules.ratio_threshold)
        return MOVE_SKIPPED;
    const bool tactical = move_is_tactical(m);
    if (node.depth <= FUTILITY_MAX_DEPTH && !tactical && rules.futility_value < alpha) return MOVE_SKIPPED;
    if (!move_is_reducible(thread, node, m, tactical)) return 0;
    return late_move_reduction(REDUCTION_ZERO_WINDOW, node.depth, failed_count + 1);
}

// Singular extension of the table move, at the zero-window and PV nodes that
// try it: the entry bounds the move's score from below, is at most
// SINGULAR_ENTRY_DEPTH_SLACK plies shallower than the node and holds no mate
// score, and a search of the node without the move, at half depth, stays below
// the entry's value by the margin.
constexpr int SINGULAR_MARGIN = 64;
constexpr int SINGULAR_ENTRY_DEPTH_SLACK = 3;

inline bool move_is_singular(SearchThread& thread, Move move, int entry_bound, int entry_depth, int entry_value,
                             int ply, int depth) {
    if (!(entry_bound == BOUND_EXACT || entry_bound == BOUND_LOWER) ||
        entry_depth < depth - SINGULAR_ENTRY_DEPTH_SLACK || !is_no_mate_score(entry_value))
        return false;
    const int bound = entry_value - SINGULAR_MARGIN;
    return thread.search(bound, false, ply, depth / 2, move) < bound;
}
