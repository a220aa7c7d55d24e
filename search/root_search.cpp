// Iterative deepening and the root search, run by the master thread. Each
// iteration searches the root moves inside an aspiration window around the
// previous score and widens it on a failure; the root-move list decides which
// move needs a search under the current window and MultiPV rule, keeps the
// order and prints the lines.
#include <algorithm>

#include "search/book.h"
#include "search/history.h"
#include "search/prefetching_make.h"
#include "search/pruning.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "search/tt.h"
#include "uci/option_values.h"

namespace {

constexpr int ASPIRATION_WINDOW = 20;
constexpr int FIRST_CHECK_INTERVAL = 10;

}  // namespace

void SearchThread::iterative_deepening() {
    iteration_depth.store(1, std::memory_order_relaxed);
    seldepth.store(0, std::memory_order_relaxed);

    TranspositionEntry* bucket;
    TranspositionData tt;
    int previous = 0;
    const bool hit = transposition_table.probe(bucket, state->key, tt, 0);
    if (hit && tt.move != 0 && tt.bound == BOUND_EXACT) {
        // The previous search already reached this position: carry on from it.
        iteration_depth.store(tt.depth, std::memory_order_relaxed);
        previous = tt.value;
    } else {
        transposition_table.new_search();
        history_clear();
    }
    root_moves.init(*this, hit ? tt.move : 0);

    if (!search_control.infinite && search_control.depth_limit == 0 && search_control.node_limit == 0 &&
        ((book_is_open() && book_probe(*this)) || root_moves.size() == 1)) {
        search_ponder_wait();
        print_bestmove();
        return;
    }

    split_allowed.store(thread_count > 1 ? 1 : 0, std::memory_order_relaxed);

    const int last = search_control.depth_limit != 0 ? search_control.depth_limit : DEFAULT_DEPTH_LIMIT;
    search_reset_nodes();
    search_control.check_interval.store(FIRST_CHECK_INTERVAL, std::memory_order_relaxed);

    // A root without legal moves has nothing to search: "bestmove 0000".
    while (root_moves.size() > 0 && iteration_depth.load(std::memory_order_relaxed) <= last) {
        if (should_stop()) break;
        const int depth = iteration_depth.load(std::memory_order_relaxed);
        int window = ASPIRATION_WINDOW;
        int alpha = previous - window;
        int beta = previous + window;
        int v = search_root(alpha, beta, depth);
        for (;;) {
            if (should_stop()) break;
            if (alpha < v && v < beta) break;
            window *= 2;
            alpha = v - window;
            beta = v + window;
            v = search_root(alpha, beta, depth);
        }
        iteration_depth.store(depth + 1, std::memory_order_relaxed);
        previous = v;
    }

    if (search_control.infinite) return;
    search_ponder_wait();
    print_bestmove();
}

int SearchThread::search_root(int alpha, int beta, int depth) {
    count_root_node();
    const NodeRules rules = root_rules(depth);
    while (alpha < beta) {
        RootMove* entry = root_moves.next_to_search(alpha, beta, depth);
        if (entry == nullptr || should_stop()) break;
        search_control.check_interval.store(0, std::memory_order_relaxed);

        print_currmove();
        const int number = root_moves.current_number();
        const Move move = entry->move;
        prefetch_child_bucket(*this, move);
        uint8_t child_reply;
        const bool gives_check = move_is_check(move);
        const int child_depth = move_depth(move, gives_check, false, 0, child_reply, depth);
        move_do_for_search(*this, move);

        // A new line replaces the move's line only when its search ran to the
        // end and found one, so an interrupted or failed-low re-search never
        // leaves the reported move without the line it stands for.
        Move line[ROOT_PV_LENGTH];
        line[0] = 0;
        bool line_searched = false;
        int v;
        int threshold;
        if (root_moves.current_is_pv()) {
            threshold = multipv_lines() == 1 ? alpha : std::min(alpha, root_moves.at(0)->score - multipv_delta());
            v = -search_pv(child_reply, line, -beta, -threshold, 1, child_depth);
            line_searched = true;
        } else {
            threshold = root_moves.last_pv_score();
            const int reduction = pv_move_reduction(*this, rules, move, child_depth, gives_check, number);
            v = search_reduced(threshold, 1, child_depth, reduction);
            if (v > threshold) {
                v = -search_pv(child_reply, line, -beta, -threshold, 1, child_depth);
                line_searched = true;
            }
        }
        move_undo();
        if (should_stop()) break;
        if (line_searched && line[0] != 0) std::copy(line, line + ROOT_PV_LENGTH, entry->pv);

        if (v <= threshold) {
            root_moves.update_current(threshold, BOUND_UPPER, depth);
        } else {
            alpha = std::max(alpha, v);
            root_moves.update_current(v, v < beta ? BOUND_EXACT : BOUND_LOWER, depth);
        }
    }
    return root_moves.at(0)->score;
}
