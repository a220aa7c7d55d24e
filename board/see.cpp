// Static exchange on a move's to-square and the quick material questions of
// the quiescence search. The exchange builds its attacker set once and then
// only adds the sliders uncovered behind each capturer; pawn attackers come
// from the pawn-attack tables, which never index off the board.
#include <algorithm>
#include <cstdlib>

#include "board/output.h"
#include "board/position.h"
#include "board/see.h"
#include "board/tables.h"

// Scores moves without making them. move_see plays out the captures on one square, each side using
// its least valuable attacker, then works back to find where a side would rather stop; the result
// is from the mover's view. move_value gives a flat gain by move type with no reply considered,
// and move_is_dangerous judges by mover, victim and rank alone. All three expect the position as
// it stands before the move.
const int exchange_values[15] = {0, 0, 70, 70, 324, 324, 326, 326, 500, 500, 975, 975, 10000, 10000, 0};

namespace {

constexpr int SWAP_LIST_SIZE = 32;

}  // namespace

int Position::move_see(Move m) const {
    const int type = move_type(m);
    const Square from = move_from(m), to = move_to(m);
    const Piece piece = board[from];

    // A promotion is looked up by its move type, so the man open to recapture counts as the new
    // piece and not as a pawn.
    const int first_value = (type >= MOVE_PROMOTE_KNIGHT && type <= MOVE_PROMOTE_QUEEN) ? exchange_values[type]
                                                                                        : exchange_values[piece];
    Bitboard occupancy = occupied ^ square_bit(from);
    Piece captured = board[to];
    // The to-square is empty here, so the victim is set by hand; clearing its real square may open
    // a line to the to-square.
    if (type == MOVE_EN_PASSANT) {
        if (piece == WHITE_PAWN) {
            captured = BLACK_PAWN;
            occupancy &= ~square_bit(to - 8);
        } else {
            captured = WHITE_PAWN;
            occupancy &= ~square_bit(to + 8);
        }
    }

    const Bitboard straight = bitboards[WHITE_ROOK] | bitboards[BLACK_ROOK] | bitboards[WHITE_QUEEN] |
                              bitboards[BLACK_QUEEN];
    const Bitboard diagonal = bitboards[WHITE_BISHOP] | bitboards[BLACK_BISHOP] | bitboards[WHITE_QUEEN] |
                              bitboards[BLACK_QUEEN];
    Bitboard attackers = (::rook_attacks(to, occupancy) & straight) | (::bishop_attacks(to, occupancy) & diagonal) |
                         (knight_attack_table[to] & (bitboards[WHITE_KNIGHT] | bitboards[BLACK_KNIGHT])) |
                         (king_attack_table[to] & (bitboards[WHITE_KING] | bitboards[BLACK_KING])) |
                         (pawn_attack_table[BLACK][to] & bitboards[WHITE_PAWN]) |
                         (pawn_attack_table[WHITE][to] & bitboards[BLACK_PAWN]);
    attackers &= occupancy;

    Color color = piece_color(piece) ^ 1;
    if (!(attackers & bitboards[color])) return exchange_values[captured];

    int gain[SWAP_LIST_SIZE];
    gain[0] = exchange_values[captured];
    int last = first_value;
    int n = 1;
    for (;;) {
        // Codes of one colour are two apart and rise from pawn to king. The tests before each pass
        // make sure that this colour has an attacker, so the search stops at the cheapest one.
        Piece capturer = color + WHITE_PAWN;
        while (!(attackers & bitboards[capturer])) capturer += 2;
        const Square square = bit_scan(attackers & bitboards[capturer]);

        occupancy ^= square_bit(square);
        color ^= 1;
        attackers |= (::rook_attacks(to, occupancy) & straight) | (::bishop_attacks(to, occupancy) & diagonal);
        attackers &= occupancy;

        // A rook taking a pawn guarded by a pawn gives gain[0] = 70 and gain[1] = 500 - 70 = 430;
        // the fold after the loop returns min(70, -430) = -430.
        gain[n] = last - gain[n - 1];
        last = exchange_values[capturer];

        if (piece_kind(capturer) == KING) {
            // A king may not capture onto a square the other side still holds.
            if (attackers & bitboards[color]) --n;
            break;
        }
        ++n;
        // n is now the next free entry, so the size test prevents a write past the list, and --n
        // goes back to the last entry filled.
        if (n == SWAP_LIST_SIZE || !(attackers & bitboards[color])) {
            --n;
            break;
        }
    }

    for (int k = n; k >= 1; --k) gain[k - 1] = std::min(gain[k - 1], -gain[k]);
    return gain[0];
}

int Position::move_value(Move m) const {
    switch (move_type(m)) {
        case MOVE_QUIET:
        case MOVE_CASTLE: return 0;
        case MOVE_CAPTURE: return exchange_values[board[move_to(m)]];
        // Promotions score the new piece less the pawn, as 975 - 70 = 905 for a queen; a man
        // captured while promoting is not added.
        case MOVE_PROMOTE_KNIGHT: return 254;
        case MOVE_PROMOTE_BISHOP: return 256;
        case MOVE_PROMOTE_ROOK: return 430;
        case MOVE_PROMOTE_QUEEN: return 905;
        case MOVE_EN_PASSANT: return 70;
        default:
            err_line("Wrong move type (move_value)");
            std::exit(1);
    }
}

bool Position::move_is_dangerous(Move m) const {
    const Square from = move_from(m), to = move_to(m);
    const int rank = square_rank(to);
    const Piece mover = board[from];
    const Piece victim = board[to];
    if (mover == WHITE_PAWN && rank >= 6) return true;
    if (mover == BLACK_PAWN && rank <= 1) return true;
    // Quiet moves and en passant have an empty to-square, so they return true here.
    if (victim == PIECE_NONE || piece_kind(victim) == QUEEN || piece_kind(victim) == KING) return true;
    if (victim == WHITE_PAWN && rank <= 1) return true;
    return victim == BLACK_PAWN && rank >= 6;
}
