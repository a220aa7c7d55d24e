// Questions asked about a move before it is made: could the generators have
// produced it here, does it leave the own king safe, does it give check.
// All are answered with a few set operations; no move is made to answer them.
#include <cstdlib>

#include "board/movegen.h"
#include "board/output.h"

namespace {

// A man standing first on a line from s that hides an own slider of that
// line's kind behind it.
template <bool DIAGONAL>
Bitboard line_candidates(const Position& pos, Square s, Bitboard own_sliders) {
    if (!own_sliders) return 0;
    const auto attacks = [s](Bitboard occupancy) {
        return DIAGONAL ? ::bishop_attacks(s, occupancy) : ::rook_attacks(s, occupancy);
    };
    Bitboard result = 0;
    // Only own men seen first from s are tried. Each is lifted off the board in turn and counts
    // when the line then reaches an own slider: with s on e8, an own knight on e4 and an own rook
    // on e1, the first lookup stops at e4 and the second runs on to e1.
    Bitboard blockers = attacks(pos.occupied) & pos.bitboards[pos.side];
    while (blockers) {
        const Square b = bit_pop(blockers);
        if (attacks(pos.occupied ^ square_bit(b)) & own_sliders) result |= square_bit(b);
    }
    return result;
}

// The caller has checked that an own pawn stands on `from`. Geometry, occupancy and move type must
// agree here; king safety is not looked at.
bool pawn_move_is_pseudo_legal(const Position& pos, int type, Square from, Square to) {
    const Color us = pos.side, them = us ^ 1;
    const Bitboard to_bit = square_bit(to);
    const Bitboard last = last_rank_bb(us);
    const int forward = us == WHITE ? 8 : -8;
    const bool one_forward = to == from + forward && !(pos.occupied & to_bit);
    const bool diagonal_capture = (pawn_attack_table[us][from] & to_bit) && (pos.bitboards[them] & to_bit);

    switch (type) {
        case MOVE_QUIET: {
            if (to_bit & last) return false;
            if (one_forward) return true;
            const int second_rank = us == WHITE ? 1 : 6;
            return square_rank(from) == second_rank && to == from + 2 * forward &&
                   !(pos.occupied & (square_bit(from + forward) | to_bit));
        }
        case MOVE_CAPTURE:
            return diagonal_capture && !(to_bit & last);
        case MOVE_EN_PASSANT:
            // The lookup runs backwards: an own pawn attacks `to` from exactly the squares an
            // enemy pawn on `to` would attack.
            return to == pos.state->ep_square && (pawn_attack_table[them][to] & square_bit(from));
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        case MOVE_PROMOTE_QUEEN:
            return (to_bit & last) && (one_forward || diagonal_capture);
        default:
            return false;
    }
}

// Gives the move check? `candidates` yields the discovered-check candidates
// against the enemy king, asked for only when the answer depends on them.
template <class Candidates>
bool gives_check(const Position& pos, Move m, Candidates candidates) {
    const int type = move_type(m);
    const Square from = move_from(m), to = move_to(m);
    const Piece piece = pos.board[from];
    const Color us = pos.side;
    const Square enemy_king = bit_scan(pos.bitboards[WHITE_KING + (us ^ 1)]);
    const Bitboard king_bit = square_bit(enemy_king);
    const Bitboard without_from = pos.occupied ^ square_bit(from);

    switch (piece_kind(piece)) {
        case PAWN: {
            if (pawn_attack_table[us][to] & king_bit) return true;
            if ((candidates() & square_bit(from)) &&
                direction_table[enemy_king][from] != direction_table[from][to])
                return true;
            if (type == MOVE_EN_PASSANT) {
                const Square taken = us == WHITE ? to - 8 : to + 8;
                // En passant clears two squares at once, and the captured pawn may be the man that
                // hid a slider. The candidates hold own men only, so the lines from the enemy king
                // are looked up afresh on the occupancy after the move.
                const Bitboard occupancy = (without_from ^ square_bit(taken)) | square_bit(to);
                const Bitboard queens = pos.bitboards[WHITE_QUEEN + us];
                if (::bishop_attacks(enemy_king, occupancy) & (pos.bitboards[WHITE_BISHOP + us] | queens)) return true;
                return (::rook_attacks(enemy_king, occupancy) & (pos.bitboards[WHITE_ROOK + us] | queens)) != 0;
            }
            // A promotion type plus the colour serves as the code of the new piece. The pawn's old
            // square must be empty in the occupancy: after e7-e8 a queen checks a king on e6
            // through e7.
            if (move_is_promotion(m)) return (piece_attacks_on(type + us, to, without_from) & king_bit) != 0;
            return false;
        }
        case KING: {
            if ((candidates() & square_bit(from)) &&
                direction_table[from][enemy_king] != direction_table[from][to])
                return true;
            if (type != MOVE_CASTLE) return false;
            Square rook_to;
            switch (to) {
                case G1: rook_to = F1; break;
                case C1: rook_to = D1; break;
                case G8: rook_to = F8; break;
                case C8: rook_to = D8; break;
                default:
                    err_line("Wrong square (move_is_check)");
                    std::exit(1);
            }
            // The rook is looked for from the enemy king with the castling king's old square
            // cleared. With Black's king on a1 and b1 to d1 empty, White's short castling gives
            // check on f1 only because e1 has been vacated.
            return (::rook_attacks(enemy_king, without_from) & square_bit(rook_to)) != 0;
        }
        default:
            if (piece_attacks_on(piece, to, without_from) & king_bit) return true;
            // No direction test is needed. A knight leaves whatever line it stood on, and a bishop
            // or rook that is a candidate blocks a line of the other kind, which its own moves
            // cannot follow; on a line of its own kind it would already be giving check.
            return (candidates() & square_bit(from)) != 0;
    }
}

}  // namespace

Bitboard Position::discovered_check_candidates(Square s) const {
    const Color us = side;
    const Bitboard queens = bitboards[WHITE_QUEEN + us];
    return line_candidates<true>(*this, s, bitboards[WHITE_BISHOP + us] | queens) |
           line_candidates<false>(*this, s, bitboards[WHITE_ROOK + us] | queens);
}

bool Position::move_is_pseudo_legal(Move m) const {
    if (m == 0) return false;
    const int type = move_type(m);
    const Square from = move_from(m), to = move_to(m);
    const Piece piece = board[from];
    if (piece == PIECE_NONE || piece_color(piece) != side) return false;
    const Bitboard to_bit = square_bit(to);
    const Color them = side ^ 1;

    switch (piece_kind(piece)) {
        case PAWN:
            return pawn_move_is_pseudo_legal(*this, type, from, to);
        case KING: {
            // Squares beside the enemy king are refused already here, because the attack test used
            // for legality does not count kings.
            const Bitboard near_enemy = king_attack_table[bit_scan(bitboards[WHITE_KING + them])];
            if (type == MOVE_QUIET || type == MOVE_CAPTURE) {
                if (!(king_attack_table[from] & to_bit) || (near_enemy & to_bit)) return false;
                return type == MOVE_QUIET ? !(occupied & to_bit) : (bitboards[them] & to_bit) != 0;
            }
            if (type != MOVE_CASTLE) return false;
            for (int wing = 0; wing < 2; ++wing)
                if (to == move_to(castle_move(side, wing))) return castle_allowed(*this, wing);
            return false;
        }
        default: {
            const Bitboard targets = piece_attacks_on(piece, from, occupied);
            if (!(targets & to_bit)) return false;
            if (type == MOVE_QUIET) return !(occupied & to_bit);
            if (type == MOVE_CAPTURE) return (bitboards[them] & to_bit) != 0;
            return false;
        }
    }
}

// Expects a pseudo-legal move. For men other than the king only slider lines are tested, since
// moving a man cannot open the way for a knight or pawn; a standing check from one of those is
// therefore not seen here.
bool Position::move_is_legal(Move m) const {
    const int type = move_type(m);
    const Square from = move_from(m), to = move_to(m);
    const Square king = bit_scan(bitboards[WHITE_KING + side]);
    const Bitboard without_from = occupied ^ square_bit(from);

    switch (type) {
        case MOVE_QUIET:
        case MOVE_CAPTURE:
        case MOVE_PROMOTE_KNIGHT:
        case MOVE_PROMOTE_BISHOP:
        case MOVE_PROMOTE_ROOK:
        case MOVE_PROMOTE_QUEEN:
            if (from == king) return !square_attacked_on(*this, to, without_from);
            if (board[to] == PIECE_NONE) return king_slider_safe(*this, king, without_from | square_bit(to), 0);
            // On a capture `to` is occupied already, so it stays set and the captured man is
            // struck from the attackers instead.
            return king_slider_safe(*this, king, without_from, square_bit(to));
        case MOVE_CASTLE:
            return !square_attacked_on(*this, to, without_from);
        case MOVE_EN_PASSANT: {
            const Square taken = side == WHITE ? to - 8 : to + 8;
            // Both pawns leave the rank together: with a white king on a5, a white pawn on e5, a
            // black pawn on d5 and a black rook on h5, e5xd6 opens the whole rank, though neither
            // pawn alone was pinned.
            return king_slider_safe(*this, king, (without_from ^ square_bit(taken)) | square_bit(to), 0);
        }
        default:
            err_line("Wrong move type (legal)!");
            std::exit(1);
    }
}

Bitboard Position::discovered_check_candidates() const {
    return discovered_check_candidates(bit_scan(bitboards[WHITE_KING + (side ^ 1)]));
}

bool Position::move_is_check(Move m) const {
    // The set is computed only if the answer comes to depend on it; a direct check by a piece
    // returns before that.
    return gives_check(*this, m, [this] { return discovered_check_candidates(); });
}

bool Position::move_is_check(Move m, Bitboard candidates) const {
    // The set must belong to this position and its side to move, as it is taken as given.
    return gives_check(*this, m, [candidates] { return candidates; });
}
