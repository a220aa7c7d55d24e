// Questions the search asks about the game history and the material, and the
// compaction that keeps the state stack of the game position short.
//
// The stack never overflows: a compaction keeps at most the last
// COMPACT_KEEP_PLIES plies of a reversible run (every repetition inside the
// fifty-move window stays visible), and the stack has room for those plus
// the search's deepest line. Because record 0 may then hold a non-zero
// half-move counter, every look back stops at record 0.
#include <algorithm>

#include "board/position.h"
#include "board/tables.h"
#include "search/search_control.h"
#include "search/search_thread.h"

namespace {

constexpr int COMPACT_KEEP_PLIES = 100;
static_assert(COMPACT_KEEP_PLIES + MAX_PLY < STATE_STACK_SIZE,
              "the state stack must hold a compacted game and a full-depth search line");

constexpr int REPETITION_MIN_DISTANCE = 4;
constexpr int FIFTY_MOVE_PLIES = 100;
constexpr int CHECK_SEQUENCE_MIN = 9;

}  // namespace

bool Position::is_draw() const {
    const int r = state->rule50;
    if (r < REPETITION_MIN_DISTANCE) return false;
    const int reach = std::min(r, ply);
    const uint64_t key = state->key;
    for (int d = REPETITION_MIN_DISTANCE; d <= reach; d += 2)
        if (states[ply - d].key == key) return true;
    return r == FIFTY_MOVE_PLIES;
}

bool Position::is_check_sequence(int search_ply) const {
    const int iteration = iteration_depth.load(std::memory_order_relaxed);
    if (search_ply <= CHECK_SEQUENCE_MIN || iteration <= CHECK_SEQUENCE_MIN) return false;
    for (int d = 2; d < iteration; d += 2) {
        if (d > ply) return false;  // the history before record 0 is unknown
        if (!states[ply - d].checkers) return false;
    }
    return true;
}

// Below this ply the half-move counter grows by one a ply or restarts, so
// is_draw never reaches behind the last reset seen here; is_check_sequence
// looks back fewer than `iteration` plies from a node at least one ply deeper.
int Position::oldest_state_read(int iteration) const {
    const int draw_reach = std::min(state->rule50, ply);
    return std::max(0, ply - std::max(draw_reach, iteration));
}

bool Position::pawn_is_passed(Square s) const {
    const int file = square_file(s), rank = square_rank(s);
    Bitboard ahead;
    if (side == WHITE)
        ahead = rank == 7 ? 0 : ~Bitboard(0) << (8 * (rank + 1));
    else
        ahead = (Bitboard(1) << (8 * rank)) - 1;

    Bitboard beside = 0;
    if (file > 0) beside |= file_masks[file - 1];
    if (file < 7) beside |= file_masks[file + 1];

    const Bitboard all_pawns = bitboards[WHITE_PAWN] | bitboards[BLACK_PAWN];
    const Bitboard enemy_pawns = bitboards[WHITE_PAWN + (side ^ 1)];
    return !(ahead & file_masks[file] & all_pawns) && !(ahead & beside & enemy_pawns);
}

bool Position::move_is_check_or_passer(Move m) const { return move_is_check(m) || move_pushes_passer(m); }

bool Position::move_pushes_passer(Move m) const {
    return piece_kind(board[move_from(m)]) == PAWN && pawn_is_passed(move_to(m));
}

bool Position::is_few_pieces() const {
    const int w = counts[WHITE_PIECES] - counts[WHITE_PAWN];
    const int b = counts[BLACK_PIECES] - counts[BLACK_PAWN];
    return w + b == 3 || (w == 3 && b == 2) || (w == 2 && b == 3);
}

void Position::compact_states() {
    const int kept = std::min({state->rule50, COMPACT_KEEP_PLIES, ply});
    const int first = ply - kept;
    if (first > 0)
        for (int i = 0; i <= kept; ++i) states[i] = states[first + i];
    ply = kept;
    state = &states[kept];
}
