/*
 * Turns search results into move-ordering knowledge for quiet moves. Given a node's best move and
 * the moves that failed, history_update makes a quiet best move a killer, raises its score by the
 * depth squared and counts a try for it and for the failed quiet moves. history_ratio turns the
 * counters into the success share that the move selector hands on. history_clear gives every
 * counter its starting value of 1.
 */
#include "search/history.h"

#include "search/search_thread.h"

HistoryTable history_table;

namespace {

// Counters are halved as soon as one reaches this; the halving rounds up, so
// a counter of at least 1 never becomes 0.
constexpr int COUNTER_LIMIT = 16384;
constexpr int SCORE_LIMIT = 16383;

inline int16_t load(int16_t& cell) { return std::atomic_ref<int16_t>(cell).load(std::memory_order_relaxed); }

inline void store(int16_t& cell, int value) {
    std::atomic_ref<int16_t>(cell).store(static_cast<int16_t>(value), std::memory_order_relaxed);
}

// Castling counts as quiet; captures, promotions and en passant do not. Move 0 is refused whatever
// its type bits say.
bool is_quiet(Move m) {
    const int type = move_type(m);
    return m != 0 && (type == MOVE_QUIET || type == MOVE_CASTLE);
}

// One more try, and one more success when the move was the best. A value
// read while another thread writes may be stale, but every value written is
// derived from one that was at least 1, and both are halved before either
// can pass the limit.
void count_try(Piece piece, Square from, Square to, bool success) {
    int16_t& tries_cell = history_table.tries[piece][from][to];
    int16_t& successes_cell = history_table.successes[piece][from][to];
    int tries = load(tries_cell) + 1;
    int successes = load(successes_cell) + (success ? 1 : 0);
    // Until history_clear has run the table holds zeros; this lifts a first try to 1 of 1.
    if (tries < 1) tries = 1;
    if (successes < 1) successes = 1;
    // Halving both together nearly keeps their ratio: 16384 tries with 8191 successes become 8192
    // and 4096.
    if (tries >= COUNTER_LIMIT || successes >= COUNTER_LIMIT) {
        tries = (tries + 1) / 2;
        successes = (successes + 1) / 2;
        store(successes_cell, successes);
    } else if (success) {
        store(successes_cell, successes);
    }
    store(tries_cell, tries);
}

void halve_scores() {
    for (int piece = WHITE_PAWN; piece <= BLACK_KING; ++piece)
        for (int from = 0; from < 64; ++from)
            for (int to = 0; to < 64; ++to) {
                int16_t& cell = history_table.score[piece][from][to];
                store(cell, load(cell) / 2);
            }
}

}  // namespace

void history_clear() {
    for (int piece = WHITE_PAWN; piece <= BLACK_KING; ++piece)
        for (int from = 0; from < 64; ++from)
            for (int to = 0; to < 64; ++to) {
                store(history_table.score[piece][from][to], 0);
                store(history_table.successes[piece][from][to], 1);
                store(history_table.tries[piece][from][to], 1);
            }
}

// The board must stand as it did before these moves were made, since each piece is looked up on
// its from-square. A best move that is not quiet changes no killer or score, but the failed quiet
// moves still count. The failed list must leave out the best move, or it gains an extra try.
void history_update(SearchThread& thread, Move best, const Move* failed, int failed_count, int ply, int depth) {
    const Piece best_piece = thread.board[move_from(best)];
    if (is_quiet(best) && best_piece >= WHITE_PAWN && best_piece <= BLACK_KING) {
        std::atomic<Move>* killers = thread.killers[ply];
        const Move first = killers[0].load(std::memory_order_relaxed);
        // Skipping a repeat of the first killer keeps the second slot for a different move.
        if (best != first) {
            killers[1].store(first, std::memory_order_relaxed);
            killers[0].store(best, std::memory_order_relaxed);
        }

        const Square from = move_from(best), to = move_to(best);
        int16_t& score = history_table.score[best_piece][from][to];
        const int16_t raised = static_cast<int16_t>(static_cast<uint16_t>(load(score) + depth * depth));
        store(score, raised);
        if (raised > SCORE_LIMIT) halve_scores();

        count_try(best_piece, from, to, true);
    }

    for (int i = 0; i < failed_count; ++i) {
        const Move m = failed[i];
        const Piece piece = thread.board[move_from(m)];
        if (!is_quiet(m) || piece < WHITE_PAWN || piece > BLACK_KING) continue;
        count_try(piece, move_from(m), move_to(m), false);
    }
}

int history_ratio(const Position& pos, Move move) {
    const Square from = move_from(move), to = move_to(move);
    const Piece piece = pos.board[from];
    if (piece < WHITE_PAWN || piece > BLACK_KING) return HISTORY_RATIO_ONE;
    const int tries = load(history_table.tries[piece][from][to]);
    const int successes = load(history_table.successes[piece][from][to]);
    // Cleared counters give 1 of 1, or 16384; one failure makes that 1 of 2, or 8192.
    return tries > 0 ? successes * HISTORY_RATIO_ONE / tries : HISTORY_RATIO_ONE;
}
