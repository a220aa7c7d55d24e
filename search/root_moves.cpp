/*
 * Fills the root-move list, picks the next move to search and reorders the list as results come
 * in. The root search alternates next_to_search, which sets current, with update_current, which
 * writes to that slot and may move it. Entries are compared only with others of the same depth, so
 * results from a finished iteration do not mix with the new one.
 */
#include "search/root_moves.h"

#include <algorithm>
#include <cstring>

#include "search/move_selector.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/tt.h"
#include "uci/option_values.h"

RootMoveList root_moves;

namespace {

// The whole entry moves, its line included, so a pointer to a slot may refer to another move after
// a swap.
void swap_entries(RootMove& a, RootMove& b) {
    RootMove held;
    std::memcpy(&held, &a, sizeof(RootMove));
    std::memcpy(&a, &b, sizeof(RootMove));
    std::memcpy(&b, &held, sizeof(RootMove));
}

}  // namespace

void RootMoveList::init(SearchThread& thread, Move tt_move) {
    // Every line is cleared, so nothing from an earlier position is ever shown.
    std::memset(moves, 0, sizeof(moves));
    MoveSelector selector(thread, tt_move, 0);
    count = 0;
    current = 0;
    int ratio;
    while (Move move = selector.next_move(thread, ratio)) {
        RootMove& entry = moves[count++];
        entry.move = move;
        entry.score = 0;
        entry.depth = 0;
        entry.bound = BOUND_EXACT;
        entry.time = 0;
    }
    ponder_move = 0;
    best_move_change_time = 0;
}

// Scans from the top for an entry whose result does not settle it at this depth and window; null
// means the iteration is complete. For example, with one line, a first move stored as an upper
// bound of 20 is searched again once alpha drops to -10, since its true score may lie between.
RootMove* RootMoveList::next_to_search(int32_t alpha, int32_t beta, int32_t depth) {
    if (count < 1) return nullptr;
    const int32_t multipv = multipv_lines();
    const int32_t delta = multipv_delta();
    for (int32_t i = 0; i < count; ++i) {
        const RootMove& entry = moves[i];
        int32_t threshold;
        if (multipv == 1)
            threshold = i == 0 ? alpha : moves[0].score;
        else if (i < multipv)
            threshold = std::min(alpha, moves[0].score - delta);
        else
            threshold = moves[multipv - 1].score;

        bool needs_search = entry.depth < depth ||
                            (entry.depth == depth && entry.bound == BOUND_LOWER && entry.score < beta) ||
                            (entry.depth == depth && entry.bound == BOUND_UPPER && entry.score > threshold);
        if (needs_search) {
            current = i;
            return &moves[i];
        }
    }
    return nullptr;
}

// Callers must finish with their old entry pointer before this call and use the returned one
// afterwards, because sorting can move the entry.
RootMove* RootMoveList::update_current(int32_t score, int32_t bound, int32_t depth) {
    int32_t c = current;
    moves[c].score = score;
    moves[c].depth = depth;
    moves[c].bound = bound;

    // An upper bound never climbs, as its true score may be lower. Equal scores keep their order.
    while (c > 0 && moves[c - 1].depth == moves[c].depth && moves[c].score > moves[c - 1].score &&
           moves[c].bound != BOUND_UPPER) {
        if (c == 1) best_move_change_time = search_elapsed_ms();
        swap_entries(moves[c - 1], moves[c]);
        current = --c;
    }
    while (c < count - 1 && moves[c + 1].depth == moves[c].depth && moves[c].score < moves[c + 1].score &&
           moves[c + 1].bound != BOUND_UPPER) {
        if (c == 0) best_move_change_time = search_elapsed_ms();
        swap_entries(moves[c], moves[c + 1]);
        current = ++c;
    }

    int32_t time = search_elapsed_ms();
    moves[c].time = time == 0 ? 1 : time;
    if (c < multipv_lines()) print_multipv();
    return &moves[c];
}

void RootMoveList::set_book_move(Move move, int32_t score, int32_t depth) {
    // Continuing from current + 1 copes with the book move jumping up: from index 2 it climbs to
    // 0, and the moves it passed are simply updated again.
    for (int32_t i = 0; i < count; i = current + 1) {
        current = i;
        if (moves[i].move == move)
            update_current(score, BOUND_EXACT, depth);
        else
            update_current(score - 1, BOUND_UPPER, depth);
    }
}

bool RootMoveList::current_is_pv() const { return current < multipv_lines(); }

// search_root asks for this only when the current move lies beyond the shown lines, so the slot
// read is a filled one.
int32_t RootMoveList::last_pv_score() const { return moves[multipv_lines() - 1].score; }
