/*
 * Walks a node through its stage sequence and yields one legal move per call. A constructor picks
 * the sequence, and when in check generates the evasions at once; next_move then generates,
 * filters and returns moves, keeping its place in stage_index and the list cursors between calls.
 * init_selector_stages must run before the first selector is built. The thread must be back at the
 * node's own position at each call, because legality, exchange values and new moves are worked out
 * from it.
 */
#include "search/move_selector.h"

#include <cassert>
#include <cstdlib>
#include <string>

#include "board/output.h"
#include "search/history.h"
#include "search/search_thread.h"

int32_t selector_stages[SELECTOR_STAGES_SIZE];

namespace {

// No score may be lower than this, or the sort would run past the end mark.
constexpr int SORT_SENTINEL = -2147483647;

// Start positions within selector_stages.
constexpr int START_MAIN = 0;
// These entries hold the position just before a sequence's first stage: entry 22 holds 9, so that
// selector begins with entry 10, a table move.
constexpr int START_QS_BELOW_ZERO = 21;
constexpr int START_QS_CHECKS = 22;
constexpr int START_MAIN_IN_CHECK = 23;
constexpr int START_QS_IN_CHECK = 24;

void empty(MoveList& list) {
    list.count = 0;
    list.cursor = 0;
}

bool in_check(const SearchThread& thread) { return thread.state->checkers != 0; }

bool list_holds(const MoveList& list, Move m) {
    for (int i = 0; i < list.count; ++i)
        if (list.moves[i] == m) return true;
    return false;
}

[[noreturn]] void fatal(const std::string& line) {
    err_line(line);
    std::exit(1);
}

}  // namespace

void init_selector_stages() {
    static constexpr int32_t stages[SELECTOR_STAGES_SIZE] = {
        // main search
        START_MAIN, STAGE_TT_MOVE, STAGE_GOOD_CAPTURES, STAGE_KILLERS, STAGE_QUIETS, STAGE_BAD_CAPTURES, STAGE_END,
        // quiescence, depth below 0
        STAGE_TT_MOVE, STAGE_QS_CAPTURES, STAGE_END,
        // quiescence, depth 0 or more
        STAGE_TT_MOVE, STAGE_QS_CAPTURES, STAGE_QS_CHECKS, STAGE_END,
        // main search in check
        STAGE_TT_MOVE, STAGE_GOOD_EVASIONS, STAGE_DEFERRED_EVASIONS, STAGE_END,
        // quiescence in check
        STAGE_TT_MOVE, STAGE_EVASIONS, STAGE_END,
        // start positions of the other sequences
        6, 9, 13, 17};
    for (int i = 0; i < SELECTOR_STAGES_SIZE; ++i) selector_stages[i] = stages[i];
}

// Insertion sort, highest score first, growing a sorted tail from the back; equal scores keep
// their order. The end mark replaces a bounds test, so the list needs one spare slot. Scores 10,
// 30, 20 leave 30 in place, then 10 moves past both to give 30, 20, 10.
void MoveList::sort() {
    assert(count < MOVE_LIST_CAPACITY);
    scores[count] = SORT_SENTINEL;
    for (int i = count - 2; i >= 0; --i) {
        const int move = moves[i];
        const int score = scores[i];
        int j = i;
        for (; scores[j + 1] > score; ++j) {
            moves[j] = moves[j + 1];
            scores[j] = scores[j + 1];
        }
        moves[j] = move;
        scores[j] = score;
    }
}

MoveSelector::MoveSelector(const SearchThread& thread, Move tt_move_, int ply_)
    : ply(ply_), killer_cursor(-1), tt_move(tt_move_), killer1(0), killer2(0) {
    assert(ply >= 0 && ply < MAX_PLY);
    empty(list);
    empty(deferred);
    if (in_check(thread)) {
        stage_index = selector_stages[START_MAIN_IN_CHECK];
        // The evasions are needed before the table-move stage, which looks the table move up among
        // them. With none, the index goes from 13 to 16, so the next stage read is the end at
        // entry 17.
        thread.gen_evasions(list);
        if (list.count == 0)
            stage_index += 3;
        else
            list.sort();
    } else {
        stage_index = selector_stages[START_MAIN];
    }
}

MoveSelector::MoveSelector(const SearchThread& thread, Move tt_move_, int depth, QuiescenceSelector)
    : ply(0), killer_cursor(-1), tt_move(tt_move_), killer1(0), killer2(0) {
    // Ply stays 0 because no quiescence stage reads the killers.
    empty(list);
    empty(deferred);
    if (in_check(thread)) {
        stage_index = selector_stages[START_QS_IN_CHECK];
        thread.gen_evasions(list);
        // With no evasions the table move is skipped: the index goes from 17 to 18, and the
        // evasion stage at entry 19 finds an empty list.
        if (list.count == 0)
            stage_index += 1;
        else
            list.sort();
    } else {
        stage_index = selector_stages[depth < 0 ? START_QS_BELOW_ZERO : START_QS_CHECKS];
    }
}

Move MoveSelector::next_move(const SearchThread& thread, int& ratio) {
    ratio = HISTORY_RATIO_ONE;
    // Leaving the switch moves on to the next stage, while a return keeps the index, so the next
    // call resumes the same stage. The end stage never advances, so further calls keep returning
    // 0.
    for (;; ++stage_index) {
        const int stage = selector_stages[stage_index + 1];
        switch (stage) {
        case STAGE_END:
            return 0;

        case STAGE_TT_MOVE:
            // Move 0 means there is no table move. Any other must fit this position, as a failed
            // test ends the whole process.
            if (tt_move == 0) break;
            // Legality is defined only on pseudo-legal moves, so both are asked.
            // In check the legality test also assumes the move answers the check
            // (as every generated evasion does), so the move must be one of the
            // evasions the constructor generated.
            if (!thread.move_is_pseudo_legal(tt_move) || (in_check(thread) && !list_holds(list, tt_move)) ||
                !thread.move_is_legal(tt_move))
                fatal("Wrong ttMove!");
            // Advancing by hand keeps the table move from being returned again.
            ++stage_index;
            return tt_move;

        case STAGE_GOOD_CAPTURES:
        case STAGE_QS_CAPTURES:
        case STAGE_QS_CHECKS: {
            // An empty list means this stage has not generated yet, which is why each stage
            // empties the list when it finishes.
            if (list.count == 0) {
                if (stage == STAGE_QS_CHECKS) {
                    thread.gen_checks(list);
                } else {
                    thread.gen_captures(list);
                    list.sort();
                }
            }
            while (list.cursor < list.count) {
                const Move m = list.moves[list.cursor++];
                if (m == tt_move || !thread.move_is_legal(m)) continue;
                if (thread.move_see(m) >= 0) return m;
                // Only the main search keeps losing captures for later; quiescence drops them, and
                // losing checks too.
                if (stage == STAGE_GOOD_CAPTURES) deferred.moves[deferred.count++] = m;
            }
            empty(list);
            break;
        }

        case STAGE_KILLERS: {
            // The killers are read only now, so they include changes made while the captures were
            // searched. The copies stay fixed, so the quiet stage skips the same two moves even if
            // the thread's slots change meanwhile.
            if (killer_cursor < 0) {
                killer1 = thread.killers[ply][0].load(std::memory_order_relaxed);
                killer2 = thread.killers[ply][1].load(std::memory_order_relaxed);
                killer_cursor = 0;
            }
            while (killer_cursor < 2) {
                const Move m = killer_cursor == 0 ? killer1 : killer2;
                const bool repeat = killer_cursor == 1 && killer2 == killer1;
                ++killer_cursor;
                if (m != tt_move && !repeat && thread.move_is_pseudo_legal(m) && thread.move_is_legal(m)) return m;
            }
            break;
        }

        case STAGE_QUIETS:
            if (list.count == 0) {
                thread.gen_quiets(list);
                list.sort();
            }
            while (list.cursor < list.count) {
                const Move m = list.moves[list.cursor++];
                // A killer refused by the killer stage was not playable here, so skipping it again
                // loses no move.
                if (m == tt_move || m == killer1 || m == killer2 || !thread.move_is_legal(m)) continue;
                ratio = history_ratio(thread, m);
                return m;
            }
            empty(list);
            break;

        case STAGE_GOOD_EVASIONS:
            while (list.cursor < list.count) {
                const Move m = list.moves[list.cursor++];
                if (m == tt_move || !thread.move_is_legal(m)) continue;
                if (thread.move_see(m) >= 0) return m;
                // Appending in list order keeps the deferred evasions sorted by score.
                deferred.moves[deferred.count++] = m;
            }
            empty(list);
            break;

        case STAGE_EVASIONS:
            while (list.cursor < list.count) {
                const Move m = list.moves[list.cursor++];
                if (m != tt_move && thread.move_is_legal(m)) return m;
            }
            empty(list);
            break;

        // The deferred moves already passed the legality and table-move tests
        // when they were put off; killers are quiet and never among them.
        case STAGE_BAD_CAPTURES:
        case STAGE_DEFERRED_EVASIONS:
            if (deferred.cursor < deferred.count) return deferred.moves[deferred.cursor++];
            break;

        default:
            fatal("State of move generator is wrong!" + std::to_string(stage_index));
        }
    }
}
