// Quiescence search: captures (and at its first ply quiet checks) until the
// position is quiet, so a static score is trusted only where nothing hangs.
// Zero-window nodes cache their results in the thread's quiescence table; the
// stand pat reuses a cached value instead of evaluating again.
#include <algorithm>

#include "eval/endgames.h"
#include "eval/evaluate.h"
#include "search/move_selector.h"
#include "search/prefetching_make.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/quiescence_table.h"
#include "search/tt.h"

// Margin added to the stand pat before a capture's gain is weighed against alpha.
constexpr int DELTA_MARGIN = 50;
// Endings of at most this many men (kings included) may be known exactly.
constexpr int KNOWN_ENDGAME_MEN = 4;

// A null pv marks a zero-window node: only there is the table probed and are hopeless captures
// skipped. Stores happen at both kinds of node. The score is from the side to move's view.
int SearchThread::qsearch(Move* pv, int alpha, int beta, int ply, int depth) {
    count_node();
    if (pv) pv[0] = 0;
    search_raise_seldepth(ply);

    if (is_draw()) return 0;

    if (counts[WHITE_PIECES] + counts[BLACK_PIECES] <= KNOWN_ENDGAME_MEN) {
        int score;
        if (eval_known_endgame(*this, score)) return score;
    }

    const int alpha_called = alpha;
    const int beta_called = beta;
    const uint64_t key = state->key;

    Move tt_move = 0;
    bool have_entry = false;
    int entry_bound = 0;
    int entry_value = 0;
    if (!pv) {
        int value;
        if (const QuiescenceEntry* entry = QuiescenceTable::probe(*this, key, value, ply)) {
            // Depth 0 also tries quiet checks, so a result from a later ply, which lacks them,
            // cannot replace it. Below depth 0 an entry of any depth will do.
            if (depth < 0 || (depth == 0 && entry->depth == 0)) {
                if (entry->bound == BOUND_EXACT) return value;
                if (entry->bound == BOUND_LOWER && value >= beta) return value;
                if (entry->bound == BOUND_UPPER && value <= alpha) return value;
            }
            // An entry that cannot cut still helps: its move is ordered first and its value
            // refines the stand pat. Only the low 16 bits of the move were kept.
            tt_move = static_cast<uint16_t>(entry->move);
            have_entry = true;
            entry_bound = entry->bound;
            entry_value = value;
        }
    }

    const bool in_check = state->checkers != 0;

    const int lower = in_check ? ply - MATE_SCORE : ply - (MATE_SCORE - 2);
    const int upper = MATE_SCORE - ply;
    if (alpha < lower) {
        alpha = lower;
        if (lower >= beta) return lower;
    }
    if (beta > upper) {
        beta = upper;
        if (alpha >= upper) return upper;
    }

    if (ply >= MAX_PLY - 1) return evaluate(*this, *this);

    int delta_base = 0;
    if (in_check) {
        // The child gets depth - 1, so answering a check costs no depth: -1 becomes 0 here and the
        // child is searched at -1 again. There is no stand pat in check, since the side to move
        // cannot simply decline to act.
        depth += 1;
    } else {
        int stand_pat;
        // A cached bound can correct the static score in its own direction only. With a static
        // score of 30, a lower bound of 80 gives 80, while a lower bound of 10 leaves 30.
        if (!have_entry)
            stand_pat = evaluate(*this, *this);
        else if (entry_bound == BOUND_EXACT || entry_bound == BOUND_STAND_PAT)
            stand_pat = entry_value;
        else if (entry_bound == BOUND_LOWER)
            stand_pat = std::max(evaluate(*this, *this), entry_value);
        else
            stand_pat = std::min(evaluate(*this, *this), entry_value);

        if (stand_pat > alpha) {
            if (stand_pat >= beta) {
                QuiescenceTable::store(*this, key, stand_pat, depth, BOUND_STAND_PAT, tt_move, ply);
                return stand_pat;
            }
            alpha = stand_pat;
        }
        delta_base = stand_pat + DELTA_MARGIN;
    }

    MoveSelector selector(*this, tt_move, depth, QuiescenceSelector{});
    // In check the list holds the evasions, so an empty one is mate. Outside check, running out of
    // moves proves nothing and alpha, by then at least the stand pat, is returned.
    if (in_check && selector.list.count == 0) return ply - MATE_SCORE;

    Move child_pv[MAX_PLY + 1];
    Move best_move = 0;
    int ratio;
    while (alpha < beta) {
        Move move = selector.next_move(*this, ratio);
        if (move == 0) break;

        // With a stand pat of 100, delta_base is 150; a capture worth 100 reaches 250 and is
        // skipped if alpha is 300. Dangerous moves and checks are exempt, as their worth is not
        // just material.
        if (!pv && !in_check && move_value(move) + delta_base <= alpha && !move_is_dangerous(move) &&
            !move_is_check(move))
            continue;

        move_do_for_qsearch(*this, move);
        int score = -qsearch(pv ? child_pv : nullptr, -beta, -alpha, ply + 1, depth - 1);
        move_undo();

        // Leaving before the store keeps the meaningless score of an interrupted search out of the
        // table.
        if (should_stop()) return 0;

        if (score > alpha) {
            if (pv) pv_update(pv, move, child_pv, ply);
            best_move = move;
            alpha = score;
            if (score >= beta) break;
        }
    }

    // The bound is judged against the window as called. A stand pat that raised alpha therefore
    // counts as exact even if no move improved on it.
    int bound = alpha >= beta_called ? BOUND_LOWER : alpha > alpha_called ? BOUND_EXACT : BOUND_UPPER;
    QuiescenceTable::store(*this, key, alpha, depth, static_cast<Bound>(bound), best_move ? best_move : tt_move,
                           ply);
    return alpha;
}
