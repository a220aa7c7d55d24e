// Making and unmaking moves. A make pushes a new state record and updates
// keys, rights, counters and piece-square sums incrementally; an unmake only
// puts the men back and pops the record, so nothing is ever recomputed on the
// way back. Both end with the full consistency check, which is fatal when it
// fails; a make may run a caller's step on the new key before its check.
#include <cassert>
#include <cstdlib>
#include <string>

#include "board/output.h"
#include "board/position.h"
#include "board/psq.h"
#include "board/tables.h"

namespace {

// Rights lost when a move of the side to move starts on a square...
constexpr int rights_lost_from(Color us, Square s) {
    // A king leaving home gives up both rights, a rook leaving its corner one: E1 yields short and
    // long, H1 only short. The piece itself is not looked at, since lose_rights masks out a right
    // that is already gone.
    if (us == WHITE) return s == E1 ? CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG
                          : s == H1 ? CASTLE_WHITE_SHORT
                          : s == A1 ? CASTLE_WHITE_LONG : 0;
    return s == E8 ? CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG
         : s == H8 ? CASTLE_BLACK_SHORT
         : s == A8 ? CASTLE_BLACK_LONG : 0;
}

// ...and when its capture lands on one of the opponent's rook corners.
constexpr int rights_lost_to(Color us, Square s) {
    // A white capture on H8 costs Black the short right although the black rook has not moved;
    // otherwise the right would outlive its rook.
    if (us == WHITE) return s == H8 ? CASTLE_BLACK_SHORT : s == A8 ? CASTLE_BLACK_LONG : 0;
    return s == H1 ? CASTLE_WHITE_SHORT : s == A1 ? CASTLE_WHITE_LONG : 0;
}

struct RightsTable {
    uint8_t from[2][64];
    uint8_t to[2][64];
};

constexpr RightsTable make_rights_table() {
    RightsTable table{};
    for (int c = 0; c < 2; ++c)
        for (int s = 0; s < 64; ++s) {
            table.from[c][s] = static_cast<uint8_t>(rights_lost_from(c, s));
            table.to[c][s] = static_cast<uint8_t>(rights_lost_to(c, s));
        }
    return table;
}

constexpr RightsTable RIGHTS = make_rights_table();

// The rook's move of a castling, selected by the king's destination.
struct CastleRook {
    Square rook_from, rook_to;
};

// Returns false and leaves `rook` untouched for other king destinations. Make and undo both call
// it, so the rook goes back along the same two squares.
bool castle_rook(Square king_to, CastleRook& rook) {
    switch (king_to) {
        case G1: rook = {H1, F1}; return true;
        case C1: rook = {A1, D1}; return true;
        case G8: rook = {H8, F8}; return true;
        case C8: rook = {A8, D8}; return true;
        default: return false;
    }
}

// A promotion type doubles as the white code of the new piece, and do_promotion adds the colour to
// it. An odd value in that range would name a black piece and is refused.
bool valid_move_type(int type) {
    return type <= MOVE_PROMOTE_QUEEN ? (type < MOVE_PROMOTE_KNIGHT || (type & 1) == 0) : type == MOVE_EN_PASSANT;
}

[[noreturn]] void wrong_castle(const Position& pos, Move m) {
    err_line("Wrong castle destination!");
    pos.print();
    err_line("Move:" + move_to_uci(m));
    std::exit(1);
}

void lose_rights(PositionState* st, int lost) {
    // Keeps only rights still held, because the XOR below would switch a missing right back on and
    // put its entry into the key again.
    lost &= st->castling;
    if (!lost) return;
    st->castling ^= lost;
    while (lost) {
        // Isolates the lowest set bit, so each right has its own key entry removed: 12 gives 4,
        // then the remaining 8.
        const int bit = lost & -lost;
        st->key ^= zobrist_castle[bit];
        lost ^= bit;
    }
}

inline void add_psq(PositionState* st, Piece p, Square s) {
    st->psq_mg += psq_table[p][s][0];
    st->psq_eg += psq_table[p][s][1];
}

inline void sub_psq(PositionState* st, Piece p, Square s) {
    st->psq_mg -= psq_table[p][s][0];
    st->psq_eg -= psq_table[p][s][1];
}

// A man moves between two squares of the board (no capture).
inline void shift_man(Position& pos, Piece p, Square from, Square to) {
    // XOR moves the bit only if `from` is occupied and `to` is empty. With a victim still on `to`,
    // its bit in `occupied` would be cleared instead, so captures remove the victim first.
    const Bitboard both = square_bit(from) | square_bit(to);
    pos.bitboards[p] ^= both;
    pos.bitboards[piece_color(p)] ^= both;
    pos.occupied ^= both;
    pos.board[from] = PIECE_NONE;
    pos.board[to] = p;
}

// The same move with its keys and sums, for the make.
inline void shift_man_keyed(Position& pos, PositionState* st, Piece p, Square from, Square to) {
    shift_man(pos, p, from, to);
    const uint64_t delta = zobrist_psq[p][from] ^ zobrist_psq[p][to];
    st->key ^= delta;
    if (piece_kind(p) == PAWN) st->pawn_key ^= delta;
    sub_psq(st, p, from);
    add_psq(st, p, to);
}

// A man leaves the board (its square is left to the caller's occupancy).
inline void take_man(Position& pos, PositionState* st, Piece p, Square s) {
    pos.bitboards[p] ^= square_bit(s);
    pos.bitboards[piece_color(p)] ^= square_bit(s);
    // The material key is the XOR of the entries for counts 1 up to the current count, so the
    // entry is read before the count drops: going from 2 knights to 1 removes entry 2 and leaves
    // entry 1.
    st->material_key ^= zobrist_material[p][pos.counts[p]];
    --pos.counts[p];
    --pos.counts[piece_color(p)];
    st->key ^= zobrist_psq[p][s];
    if (piece_kind(p) == PAWN) st->pawn_key ^= zobrist_psq[p][s];
    sub_psq(st, p, s);
}

// A man taken by the move comes back on its square (occupancy included).
inline void restore_man(Position& pos, Piece p, Square s) {
    // Keys and sums are not touched, as the record returned to still holds their values from
    // before the move.
    pos.bitboards[p] |= square_bit(s);
    pos.bitboards[piece_color(p)] |= square_bit(s);
    pos.occupied |= square_bit(s);
    ++pos.counts[p];
    ++pos.counts[piece_color(p)];
    pos.board[s] = p;
}

// The push of every make: the next record starts from the current one.
PositionState* push_state(Position& pos, Move m) {
    assert(pos.ply + 1 < STATE_STACK_SIZE);
    PositionState* prev = pos.state;
    // Records lie in one array indexed by ply, so the next one is adjacent. `checkers` is not
    // carried over; finish_make computes it once the men have moved.
    PositionState* next = prev + 1;
    next->key = prev->key;
    next->pawn_key = prev->pawn_key;
    next->material_key = prev->material_key;
    next->captured = PIECE_NONE;
    next->rule50 = prev->rule50 + 1;
    next->ep_square = SQUARE_NONE;
    next->castling = prev->castling;
    next->psq_mg = prev->psq_mg;
    next->psq_eg = prev->psq_eg;
    // The move is stored in the record it leaves, not in the new one, so move_undo finds it right
    // after stepping back one ply.
    prev->move = m;
    ++pos.ply;
    pos.state = next;
    return next;
}

void do_quiet(Position& pos, PositionState* st, Color us, Square from, Square to) {
    const Piece p = pos.board[from];
    shift_man_keyed(pos, st, p, from, to);
    if (piece_kind(p) == PAWN) {
        st->rule50 = 0;
        // True only for a double step: e2 is 12 and e4 is 28, 12 ^ 28 = 16, while e2-e3 gives 12 ^
        // 20 = 24. The skipped square is then (12 + 28) >> 1 = 20, e3.
        if ((from ^ to) == 16) {
            // The en-passant square is kept only when an enemy pawn can use it.
            const Square skipped = (from + to) >> 1;
            // The squares a pawn of `us` would attack from the skipped square are those from which
            // an enemy pawn attacks it: for e3, d4 and f4.
            if (pawn_attack_table[us][skipped] & pos.bitboards[WHITE_PAWN + (us ^ 1)]) {
                st->ep_square = skipped;
                st->key ^= zobrist_ep[skipped];
            }
        }
    }
    lose_rights(st, RIGHTS.from[us][from]);
}

void do_capture(Position& pos, PositionState* st, Color us, Square from, Square to) {
    const Piece p = pos.board[from];
    const Piece victim = pos.board[to];
    st->captured = victim;
    st->rule50 = 0;
    // The victim's bits and occupancy must be gone before the shift toggles `to`. board[to] needs
    // no clearing, because the shift overwrites it.
    take_man(pos, st, victim, to);
    pos.occupied ^= square_bit(to);
    shift_man_keyed(pos, st, p, from, to);
    // Both ends can cost rights: a rook going a1xa8 ends the long right of each side.
    lose_rights(st, RIGHTS.from[us][from] | RIGHTS.to[us][to]);
}

void do_castle(Position& pos, PositionState* st, Color us, Square from, Square to, const CastleRook& rook) {
    st->rule50 = 0;
    shift_man_keyed(pos, st, WHITE_KING + us, from, to);
    shift_man_keyed(pos, st, WHITE_ROOK + us, rook.rook_from, rook.rook_to);
    lose_rights(st, us == WHITE ? CASTLE_WHITE_SHORT | CASTLE_WHITE_LONG : CASTLE_BLACK_SHORT | CASTLE_BLACK_LONG);
}

void do_promotion(Position& pos, PositionState* st, Color us, int type, Square from, Square to) {
    const Piece pawn = WHITE_PAWN + us;
    const Piece promoted = type + us;
    const Piece victim = pos.board[to];
    st->captured = victim;
    st->rule50 = 0;
    if (victim != PIECE_NONE) {
        take_man(pos, st, victim, to);
        pos.occupied ^= square_bit(to);
        // A capture such as b7xa8 can end Black's long right. The start square needs no lookup,
        // since a promoting pawn does not leave a king or rook home square.
        lose_rights(st, RIGHTS.to[us][to]);
    }
    take_man(pos, st, pawn, from);
    pos.occupied ^= square_bit(from);
    pos.board[from] = PIECE_NONE;
    ++pos.counts[us];  // a promotion does not change the colour's count

    pos.bitboards[promoted] |= square_bit(to);
    pos.bitboards[us] |= square_bit(to);
    pos.occupied |= square_bit(to);
    pos.board[to] = promoted;
    ++pos.counts[promoted];
    // Here the count rises before the lookup, mirroring take_man: a second queen adds entry 2.
    st->material_key ^= zobrist_material[promoted][pos.counts[promoted]];
    st->key ^= zobrist_psq[promoted][to];
    add_psq(st, promoted, to);
}

void do_en_passant(Position& pos, PositionState* st, Color us, Square from, Square to) {
    const Piece enemy_pawn = WHITE_PAWN + (us ^ 1);
    // The captured pawn stands one rank behind the target: White's e5xd6 has `to` 43 and takes on
    // 35, d5. No shift overwrites that square, so board[taken] is cleared separately.
    const Square taken = us == WHITE ? to - 8 : to + 8;
    st->captured = enemy_pawn;
    st->rule50 = 0;
    shift_man_keyed(pos, st, WHITE_PAWN + us, from, to);
    take_man(pos, st, enemy_pawn, taken);
    pos.occupied ^= square_bit(taken);
    pos.board[taken] = PIECE_NONE;
}

// Side flip, stale en-passant key, checkers of the new side and the check.
void finish_make(Position& pos, PositionState* st) {
    const Color us = pos.side, them = us ^ 1;
    pos.side = them;
    st->key ^= zobrist_side;
    // The new record's ep_square was reset by push_state and may already hold a fresh square keyed
    // in by do_quiet. The entry to remove belongs to the record before it.
    const Square old_ep = (st - 1)->ep_square;
    if (old_ep != SQUARE_NONE) st->key ^= zobrist_ep[old_ep];

    const Square king = bit_scan(pos.bitboards[WHITE_KING + them]);
    const Bitboard queens = pos.bitboards[WHITE_QUEEN + us];
    // Looks outward from the king: the squares a knight would reach from there are those from
    // which a knight checks it. Pawn attacks have a direction, so that table takes the king's own
    // colour. The slider lookups use the new occupancy and so find discovered checks too.
    st->checkers = (pawn_attack_table[them][king] & pos.bitboards[WHITE_PAWN + us]) |
                   (knight_attack_table[king] & pos.bitboards[WHITE_KNIGHT + us]) |
                   (bishop_attacks(king, pos.occupied) & (pos.bitboards[WHITE_BISHOP + us] | queens)) |
                   (rook_attacks(king, pos.occupied) & (pos.bitboards[WHITE_ROOK + us] | queens));
}

}  // namespace

void Position::move_do(Move m) {
    move_make(m);
    check_made();
}

void Position::check_made() const {
    if (!is_consistent()) {
        out_line("DO");
        print();
        std::exit(1);
    }
}

void Position::move_make(Move m) {
    const int type = move_type(m);
    const Square from = move_from(m), to = move_to(m);
    const Color us = side;
    if (!valid_move_type(type)) {
        err_line("Wrong move type (" + std::to_string(type) + ")!");
        std::exit(1);
    }
    CastleRook rook{};
    // Tested before the push, so the position printed on failure is still the one before the move.
    if (type == MOVE_CASTLE && !castle_rook(to, rook)) wrong_castle(*this, m);

    PositionState* st = push_state(*this, type == MOVE_NULL ? 0 : m);
    switch (type) {
        case MOVE_NULL: st->rule50 = 0; break;
        case MOVE_QUIET: do_quiet(*this, st, us, from, to); break;
        case MOVE_CAPTURE: do_capture(*this, st, us, from, to); break;
        case MOVE_CASTLE: do_castle(*this, st, us, from, to, rook); break;
        case MOVE_EN_PASSANT: do_en_passant(*this, st, us, from, to); break;
        default: do_promotion(*this, st, us, type, from, to); break;
    }
    finish_make(*this, st);
}

void Position::move_undo() {
    assert(ply > 0);
    // Ply, record and side step back before any man moves, because the helpers take the mover's
    // colour from `side` and the victim from states[ply + 1].
    --ply;
    state = &states[ply];
    side ^= 1;
    const Move m = state->move;
    const int type = move_type(m);
    switch (type) {
        case MOVE_NULL: break;
        case MOVE_QUIET: move_undo_quiet(m); break;
        case MOVE_CAPTURE: move_undo_capture(m); break;
        case MOVE_CASTLE: {
            CastleRook rook{};
            if (!castle_rook(move_to(m), rook)) wrong_castle(*this, m);
            // The destination's rank tells the colour: g1 is 6, below A2 at 8, so White; g8 is 62,
            // so Black.
            const Color owner = move_to(m) < A2 ? WHITE : BLACK;
            shift_man(*this, WHITE_KING + owner, move_to(m), move_from(m));
            shift_man(*this, WHITE_ROOK + owner, rook.rook_to, rook.rook_from);
            break;
        }
        case MOVE_EN_PASSANT: move_undo_en_passant(m); break;
        default:
            if (!valid_move_type(type)) {
                err_line("Wrong move type (undo)!");
                std::exit(1);
            }
            move_undo_promotion(m);
            break;
    }
    if (!is_consistent()) {
        err_line("UNDO");
        print();
        err_line("Move:" + move_to_uci(m));
        std::exit(1);
    }
}

void Position::move_do_en_passant(Move m) {
    const Color us = side;
    // Without finish_make, `side` stays with the mover, the side key is not flipped and checkers
    // are not computed. move_undo flips the side and is therefore not the counterpart of this
    // make.
    PositionState* st = push_state(*this, m);
    do_en_passant(*this, st, us, move_from(m), move_to(m));
}

void Position::move_do_null() {
    PositionState* st = push_state(*this, 0);
    st->rule50 = 0;
}

void Position::move_undo_quiet(Move m) {
    shift_man(*this, board[move_to(m)], move_to(m), move_from(m));
}

void Position::move_undo_capture(Move m) {
    const Square from = move_from(m), to = move_to(m);
    // The capturer leaves first, so `to` is empty when the victim returns; restoring first would
    // overwrite the capturer's code in board[to].
    shift_man(*this, board[to], to, from);
    restore_man(*this, states[ply + 1].captured, to);
}

void Position::move_undo_en_passant(Move m) {
    const Square from = move_from(m), to = move_to(m);
    const Color us = side;
    shift_man(*this, WHITE_PAWN + us, to, from);
    restore_man(*this, WHITE_PAWN + (us ^ 1), us == WHITE ? to - 8 : to + 8);
}

void Position::move_undo_promotion(Move m) {
    const Square from = move_from(m), to = move_to(m);
    const Color us = side;
    const Piece promoted = move_type(m) + us;
    const Piece pawn = WHITE_PAWN + us;
    bitboards[promoted] ^= square_bit(to);
    --counts[promoted];
    bitboards[pawn] |= square_bit(from);
    ++counts[pawn];
    // `to` is set and `from` is clear, so one XOR swaps them. The colour's count stays, since
    // exchanging pawn for piece did not change it.
    bitboards[us] ^= square_bit(to) | square_bit(from);
    occupied ^= square_bit(to) | square_bit(from);
    board[to] = PIECE_NONE;
    board[from] = pawn;
    const Piece captured = states[ply + 1].captured;
    // Comes last, because the promoted piece must be off `to` before the victim returns.
    if (captured != PIECE_NONE) restore_man(*this, captured, to);
}
