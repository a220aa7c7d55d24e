/*
 * Spreads the remaining moves of one search node over all search threads and gathers a single
 * result. The master fills the shared split point, gives each helper a copy of its position and a
 * start signal, and then searches moves from the node itself. Workers take a move under the split
 * lock, release the lock for the search, and take it again to record the score. Once the master
 * has collected every helper, it copies alpha, the best move and the counters back to the node.
 */
#include "search/split_point.h"

#include "search/move_selector.h"
#include "search/prefetching_make.h"
#include "search/pruning.h"
#include "search/search_control.h"
#include "search/threads.h"

namespace {

// Scope guard for short accesses. The move loops lock by hand instead, because they release the
// lock around each search.
class SplitLock {
public:
    explicit SplitLock(SplitPoint& sp) : lock_(sp.lock) { pthread_mutex_lock(&lock_); }
    ~SplitLock() { pthread_mutex_unlock(&lock_); }
    SplitLock(const SplitLock&) = delete;
    SplitLock& operator=(const SplitLock&) = delete;

private:
    pthread_mutex_t& lock_;
};

bool split_failed_high(SplitPoint& sp) {
    SplitLock hold(sp);
    return sp.alpha >= sp.beta;
}

}  // namespace

SplitPoint split_point;

// The reference parameters carry the node's state in and the joint result out, so counts and alpha
// continue from the moves searched before the split.
bool threads_split(bool zero_window, int& alpha, int beta, int ply, int depth, bool in_check,
                   uint8_t recapture, Move& best_move, int& move_count, int& failed_count,
                   int futility_value, Move* pv, Move* searched, MoveSelector& selector,
                   SearchThread& thread) {
    SplitPoint& sp = split_point;
    // The helpers sleep until their start signal, whose lock orders these
    // writes before their first read.
    sp.alpha = alpha;
    sp.beta = beta;
    sp.ply = ply;
    sp.depth = depth;
    sp.selector = &selector;
    sp.in_check = in_check ? 1 : 0;
    sp.recapture = recapture;
    sp.searched = searched;
    sp.pv = pv;
    sp.best_move = best_move;
    sp.move_count = move_count;
    sp.failed_count = failed_count;
    sp.zero_window = zero_window ? 1 : 0;
    sp.futility_value = futility_value;
    // Makes node_may_split refuse further splits, which would overwrite the single split point
    // while it is in use.
    split_allowed.store(0, std::memory_order_relaxed);

    for (int p = ply; p < MAX_PLY; ++p)
        for (int k = 0; k < 2; ++k) sp.killers[p][k] = thread.killers[p][k].load(std::memory_order_relaxed);

    // A helper's searches read the state records back to the last reset of
    // the half-move counter or a check sequence's length, never further.
    const int first_state = thread.oldest_state_read(iteration_depth.load(std::memory_order_relaxed));
    const int count = thread_count;
    for (int i = 1; i < count; ++i) {
        SearchThread* helper = threads[i];
        helper->copy_from(thread, first_state);
        helper->thread_state.store(THREAD_HELP, std::memory_order_relaxed);
        // Cleared before the start signal, since a flag left raised by an earlier fail high would
        // cut this share short.
        helper->abort.store(0, std::memory_order_relaxed);
        helper->go.raise();
    }

    if (zero_window)
        thread.search_split(sp);
    else
        thread.search_split_pv(sp);

    // The master's own fail high reaches the helpers here, as its move loop raises no abort flags.
    // Every helper must be done before the return, because the selector and the move lists belong
    // to the node.
    for (int i = 1; i < count; ++i) {
        SearchThread* helper = threads[i];
        // Helpers may still be recording results while the master collects.
        if (split_failed_high(sp)) helper->abort.store(1, std::memory_order_relaxed);
        helper->thread_state.store(THREAD_IDLE, std::memory_order_relaxed);
        helper->done.wait_spinning(SIGNAL_SPIN_NS);
    }

    {
        SplitLock hold(sp);
        alpha = sp.alpha;
        best_move = sp.best_move;
        move_count = sp.move_count;
        failed_count = sp.failed_count;
    }
    // A helper's fail high stops the master's share through its abort flag.
    thread.abort.store(0, std::memory_order_relaxed);
    split_allowed.store(1, std::memory_order_relaxed);
    return true;
}

void split_point_help(SearchThread& thread) {
    SplitPoint& sp = split_point;
    for (int p = sp.ply; p < MAX_PLY; ++p)
        for (int k = 0; k < 2; ++k) thread.killers[p][k].store(sp.killers[p][k], std::memory_order_relaxed);

    if (sp.zero_window)
        thread.search_split(sp);
    else
        thread.search_split_pv(sp);

    // A fail high ends everybody's share, the master's included.
    if (split_failed_high(sp))
        for (int i = 0; i < thread_count; ++i) threads[i]->abort.store(1, std::memory_order_relaxed);
}

void SearchThread::search_split(SplitPoint& sp) {
    const int d = sp.depth;
    const int node_ply = sp.ply;
    const ZeroWindowRules rules = zero_window_rules(d, node_ply, sp.in_check != 0, sp.futility_value);
    // Stays valid for the whole loop, since move_undo restores the position before the next move
    // is taken.
    const Bitboard check_candidates = discovered_check_candidates();

    pthread_mutex_lock(&sp.lock);
    // Each pass begins with the lock held, and both breaks leave with it held for the unlock
    // below.
    for (;;) {
        int ratio;
        const Move m = sp.selector->next_move(*this, ratio);
        if (m == 0) break;
        const int n = sp.failed_count;
        ++sp.move_count;
        const int a = sp.alpha;
        pthread_mutex_unlock(&sp.lock);
        prefetch_child_bucket(*this, m);

        const bool gives_check = move_is_check(m, check_candidates);
        const int e = move_depth_by_check(m, gives_check, false, d);
        const int r = zero_window_move_reduction(*this, rules, m, e, gives_check, n, ratio, a);
        if (r == MOVE_SKIPPED) {
            pthread_mutex_lock(&sp.lock);
            continue;
        }

        move_do_for_search(*this, m);
        const int v = search_reduced(a, node_ply + 1, e, r);
        move_undo();

        // A stopped search has no usable score, so v is dropped. The lock is not held here, so a
        // plain return is right.
        if (should_stop()) return;

        pthread_mutex_lock(&sp.lock);
        // Alpha enters as beta - 1, so beating it is a fail high: with beta 25 and a 24, a score
        // of 25 ends the node.
        if (v > a) {
            sp.alpha = v;
            sp.best_move = m;
            break;
        }
        sp.searched[sp.failed_count++] = m;
    }
    pthread_mutex_unlock(&sp.lock);
}

void SearchThread::search_split_pv(SplitPoint& sp) {
    const int d = sp.depth;
    const int p = sp.ply;
    const NodeRules rules = pv_rules(d, p, sp.in_check != 0);
    const Bitboard check_candidates = discovered_check_candidates();
    Move line[MAX_PLY + 1];

    pthread_mutex_lock(&sp.lock);
    for (;;) {
        if (sp.beta <= sp.alpha) break;
        int ratio;
        const Move m = sp.selector->next_move(*this, ratio);
        if (m == 0) break;
        // Listed when taken, not when it fails low, so n counts this move too.
        sp.searched[sp.move_count++] = m;
        const int n = sp.move_count;
        const int a = sp.alpha;
        pthread_mutex_unlock(&sp.lock);
        prefetch_child_bucket(*this, m);

        uint8_t child_reply;
        const bool gives_check = move_is_check(m, check_candidates);
        const int e = move_depth(m, gives_check, false, sp.recapture, child_reply, d);
        const int r = pv_move_reduction(*this, rules, m, e, gives_check, n);

        move_do_for_search(*this, m);
        line[0] = 0;
        int v = search_reduced(a, p + 1, e, r);
        // Only a move that beats a gets the full window and fills line. No worker writes sp.beta
        // during the split, so it is read unlocked.
        if (v > a) v = -search_pv(child_reply, line, -sp.beta, -a, p + 1, e);
        move_undo();

        if (should_stop()) return;

        pthread_mutex_lock(&sp.lock);
        // Compares with the current alpha, which may have risen during the search: if a was 10 and
        // another thread has since stored 30, a score of 20 is not recorded.
        if (v > sp.alpha) {
            sp.best_move = m;
            pv_update(sp.pv, m, line, p);
            sp.alpha = v;
        }
    }
    pthread_mutex_unlock(&sp.lock);
}
