// Check evasions: king steps, then (in single check) pawn, en-passant and
// piece moves that capture the checker or block its line. Moves are proved
// legal only while the list holds fewer than two, which is enough for the
// search to read "mated", "single reply" or "several replies" off the count;
// piece moves are always proved, since one slider test settles them.
#include "board/movegen.h"
#include "board/see.h"
#include "search/history.h"

namespace {

// Goes to captures, promotions and en passant; other quiet moves carry the bare history score.
constexpr int EVASION_CAPTURE_BONUS = 16384;

void pawn_evasions(const Position& pos, MoveList& list, Square king, Bitboard targets, int step, bool capture) {
    const Color us = pos.side;
    const Piece pawn = WHITE_PAWN + us;
    const Bitboard last = last_rank_bb(us);
    while (targets) {
        const Square to = bit_pop(targets);
        const Square from = to + step;
        // Two proved moves already mean several replies, so from then on moves go in untested and
        // may leave the king in check.
        if (list.count < 2) {
            // On a capture `to` is occupied before and after, so only `from` is cleared and the
            // checker is struck from the attackers; a push has to fill `to`, since that is the
            // block.
            const Bitboard occupancy = capture ? pos.occupied ^ square_bit(from)
                                               : (pos.occupied ^ square_bit(from)) | square_bit(to);
            if (!king_slider_safe(pos, king, occupancy, capture ? square_bit(to) : 0)) continue;
        }
        const int victim = exchange_values[pos.board[to]];
        if (square_bit(to) & last)
            list_push_promotions(list, from, to, EVASION_CAPTURE_BONUS + victim);
        else if (capture)
            list_push(list, make_move(MOVE_CAPTURE, from, to),
                      EVASION_CAPTURE_BONUS + victim - exchange_values[WHITE_PAWN]);
        else
            list_push(list, make_move(MOVE_QUIET, from, to), history_score(pawn, from, to));
    }
}

template <PieceKind KIND>
void piece_evasions(const Position& pos, MoveList& list, Square king, Bitboard target) {
    const Piece piece = make_piece(pos.side, KIND);
    Bitboard pieces = pos.bitboards[piece];
    while (pieces) {
        const Square from = bit_pop(pieces);
        Bitboard moves = piece_attacks_on(piece, from, pos.occupied) & target;
        while (moves) {
            const Square to = bit_pop(moves);
            const Piece victim = pos.board[to];
            if (victim == PIECE_NONE) {
                // Lifting a pinned man opens its line here, and the move is dropped.
                if (!king_slider_safe(pos, king, (pos.occupied ^ square_bit(from)) | square_bit(to), 0)) continue;
                list_push(list, make_move(MOVE_QUIET, from, to), history_score(piece, from, to));
            } else {
                if (!king_slider_safe(pos, king, pos.occupied ^ square_bit(from), square_bit(to))) continue;
                list_push(list, make_move(MOVE_CAPTURE, from, to),
                          EVASION_CAPTURE_BONUS + exchange_values[victim] - exchange_values[piece]);
            }
        }
    }
}

}  // namespace

// Needs a position in check, because the checker's square is read from the set below, and an empty
// list, because the count decides when proving stops.
void Position::gen_evasions(MoveList& list) const {
    const Color us = side, them = us ^ 1;
    const Piece own_king = WHITE_KING + us;
    const Square king = bit_scan(bitboards[own_king]);
    const Square enemy_king = bit_scan(bitboards[WHITE_KING + them]);
    const Bitboard checkers = state->checkers;

    // The king's own square is left out of the occupancy so that a slider's
    // ray through it is seen.
    const Bitboard without_king = occupied ^ square_bit(king);
    // Squares beside the enemy king are removed up front, as the attack test ignores kings and is
    // not run at all once two moves are listed.
    Bitboard steps = king_attack_table[king] & ~bitboards[us] & ~king_attack_table[enemy_king];
    while (steps) {
        const Square to = bit_pop(steps);
        if (list.count < 2 && square_attacked_on(*this, to, without_king)) continue;
        const Piece victim = board[to];
        if (victim == PIECE_NONE)
            list_push(list, make_move(MOVE_QUIET, king, to), history_score(own_king, king, to));
        else
            list_push(list, make_move(MOVE_CAPTURE, king, to),
                      EVASION_CAPTURE_BONUS + exchange_values[victim] - exchange_values[own_king]);
    }

    // Clearing the lowest bit leaves something only when there is more than one checker: 0b101000
    // & 0b100111 = 0b100000. No single capture or block answers both, so the king steps are all
    // there is.
    if (checkers & (checkers - 1)) return;

    const Square checker_square = bit_scan(checkers);
    Bitboard between = 0;
    switch (piece_kind(board[checker_square])) {
        case BISHOP:
            // The two attack sets meet only on the squares between: past each end the line is cut
            // by the other piece, and the crossing diagonals are parallel. The same holds for rook
            // lines; a rook on e8 and a king on e4 share e5, e6 and e7.
            between = ::bishop_attacks(checker_square, occupied) & ::bishop_attacks(king, occupied);
            break;
        case ROOK:
            between = ::rook_attacks(checker_square, occupied) & ::rook_attacks(king, occupied);
            break;
        case QUEEN:
            // One kind of line must be chosen for a queen, because full queen attacks from both
            // ends would also meet at squares off the line.
            if (::bishop_attacks(checker_square, occupied) & square_bit(king))
                between = ::bishop_attacks(checker_square, occupied) & ::bishop_attacks(king, occupied);
            else
                between = ::rook_attacks(checker_square, occupied) & ::rook_attacks(king, occupied);
            break;
        // A check by a knight or pawn cannot be blocked, so capture is the only answer besides a
        // king step.
        default:
            break;
    }
    const Bitboard target = between | checkers;

    const Bitboard empty = ~occupied;
    const Bitboard pawns = bitboards[WHITE_PAWN + us];
    // Singles are kept unfiltered, as a double push may block where its first step does not: with
    // the king on a4 and a rook on h4, e2-e4 helps although e3 is off the line.
    const Bitboard single = pawn_push_targets(us, pawns) & empty;
    const Bitboard doubles =
        pawn_push_targets(us, single & (us == WHITE ? RANK_3_BB : RANK_6_BB)) & empty & target;
    pawn_evasions(*this, list, king, doubles, pawn_steps[us][0], false);
    pawn_evasions(*this, list, king, single & target, pawn_steps[us][1], false);
    if (us == WHITE) {
        pawn_evasions(*this, list, king, ((pawns & ~FILE_H_BB) << 9) & checkers, pawn_steps[WHITE][2], true);
        pawn_evasions(*this, list, king, ((pawns & ~FILE_A_BB) << 7) & checkers, pawn_steps[WHITE][3], true);
    } else {
        pawn_evasions(*this, list, king, ((pawns & ~FILE_H_BB) >> 7) & checkers, pawn_steps[BLACK][2], true);
        pawn_evasions(*this, list, king, ((pawns & ~FILE_A_BB) >> 9) & checkers, pawn_steps[BLACK][3], true);
    }

    const Square ep = state->ep_square;
    if (ep != SQUARE_NONE) {
        // The capture removes a checking pawn, or lands on a square between
        // a slider and the king (only a set-up position can ask for that).
        const Square pushed = us == WHITE ? ep - 8 : ep + 8;
        if ((square_bit(pushed) | square_bit(ep)) & target) {
            Bitboard takers = pawn_attack_table[them][ep] & pawns;
            while (takers) {
                const Square from = bit_pop(takers);
                // The en-passant square is empty, so the exclusive or fills it, while the same
                // operation clears the squares of the two pawns.
                if (list.count < 2 &&
                    !king_slider_safe(*this, king, occupied ^ square_bit(from) ^ square_bit(pushed) ^ square_bit(ep), 0))
                    continue;
                list_push(list, make_move(MOVE_EN_PASSANT, from, ep), EVASION_CAPTURE_BONUS);
            }
        }
    }

    piece_evasions<KNIGHT>(*this, list, king, target);
    piece_evasions<BISHOP>(*this, list, king, target);
    piece_evasions<ROOK>(*this, list, king, target);
    piece_evasions<QUEEN>(*this, list, king, target);
}
