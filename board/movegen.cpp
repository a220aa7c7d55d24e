// Captures (promotions included) and quiet moves for a side not in check.
// Moves come out in a fixed order (by kind, then from-square, then
// to-square) with their ordering scores written in the same pass, because the
// selector's stable sort lets that order break ties.
#include "board/movegen.h"
#include "board/see.h"
#include "search/history.h"

// For White e2-e4 lands on 28, and 28 - 16 gives 12; e4xf5 lands on 37, and 37 - 9 gives 28. A
// step must be used with the shift that produced the target.
const int pawn_steps[2][4] = {{-16, -8, -9, -7}, {16, 8, 7, 9}};

namespace {

// Capture score: victim less mover (an empty square is worth 0).
inline int capture_score(const Position& pos, Piece mover, Square to) {
    return exchange_values[pos.board[to]] - exchange_values[mover];
}

// Pawn captures of one direction, promotions on the last rank.
void pawn_captures(const Position& pos, MoveList& list, Bitboard targets, int step) {
    const Color us = pos.side;
    const Bitboard last = last_rank_bb(us);
    while (targets) {
        const Square to = bit_pop(targets);
        // One direction has one fixed step, so taking the targets in to-square order also takes
        // them in from-square order.
        const Square from = to + step;
        const int score = exchange_values[pos.board[to]] - exchange_values[WHITE_PAWN];
        // The pawn's own value is added back for a promotion, leaving the victim's value as the
        // base that list_push_promotions expects.
        if (square_bit(to) & last)
            list_push_promotions(list, from, to, score + exchange_values[WHITE_PAWN]);
        else
            list_push(list, make_move(MOVE_CAPTURE, from, to), score);
    }
}

template <PieceKind KIND>
void piece_captures(const Position& pos, MoveList& list, Bitboard enemy) {
    const Piece piece = make_piece(pos.side, KIND);
    Bitboard pieces = pos.bitboards[piece];
    while (pieces) {
        const Square from = bit_pop(pieces);
        Bitboard targets = piece_attacks_on(piece, from, pos.occupied) & enemy;
        while (targets) {
            const Square to = bit_pop(targets);
            list_push(list, make_move(MOVE_CAPTURE, from, to), capture_score(pos, piece, to));
        }
    }
}

template <PieceKind KIND>
void piece_quiets(const Position& pos, MoveList& list, Bitboard empty) {
    const Piece piece = make_piece(pos.side, KIND);
    Bitboard pieces = pos.bitboards[piece];
    while (pieces) {
        const Square from = bit_pop(pieces);
        Bitboard targets = piece_attacks_on(piece, from, pos.occupied) & empty;
        while (targets) {
            const Square to = bit_pop(targets);
            list_push(list, make_move(MOVE_QUIET, from, to), history_score(piece, from, to));
        }
    }
}

// One castling move: the right, the squares between king and rook empty, the
// square the king crosses not attacked, and the enemy king not next to the
// destination. The destination itself is left to the legality test.
struct CastleRule {
    int right;
    // On the queen side this includes the b-file square, which the rook passes but the king does
    // not; it may be attacked but not occupied.
    Bitboard empty;
    Square crossed;
    // Needed because the attack tests do not count kings. Three squares are enough: for White's
    // short castling the other neighbours of G1 are F1, which must be empty, and H1, where the
    // rook stands. They serve the crossed square as well, whose remaining neighbour E2 touches the
    // castling king itself.
    Bitboard enemy_king_off;
    Square king_from, king_to;
};

constexpr CastleRule CASTLE_RULES[2][2] = {
    {{CASTLE_WHITE_SHORT, square_bit(F1) | square_bit(G1), F1, square_bit(F2) | square_bit(G2) | square_bit(H2), E1, G1},
     {CASTLE_WHITE_LONG, square_bit(B1) | square_bit(C1) | square_bit(D1), D1,
      square_bit(B2) | square_bit(C2) | square_bit(D2), E1, C1}},
    {{CASTLE_BLACK_SHORT, square_bit(F8) | square_bit(G8), F8, square_bit(F7) | square_bit(G7) | square_bit(H7), E8, G8},
     {CASTLE_BLACK_LONG, square_bit(B8) | square_bit(C8) | square_bit(D8), D8,
      square_bit(B7) | square_bit(C7) | square_bit(D7), E8, C8}},
};

}  // namespace

// Shared with the pseudo-legality test, which asks the same questions in
// another order; the answer does not depend on it.
bool castle_allowed(const Position& pos, int wing) {
    const CastleRule& rule = CASTLE_RULES[pos.side][wing];
    // The castling right has to imply that king and rook are at home, since neither is looked for
    // here. The attack lookup comes last, so it runs only when the cheaper tests have passed.
    return !pos.state->checkers && (pos.state->castling & rule.right) && !(pos.occupied & rule.empty) &&
           !(pos.bitboards[WHITE_KING + (pos.side ^ 1)] & rule.enemy_king_off) &&
           !pos.square_is_attacked(rule.crossed, pos.side);
}

Move castle_move(Color us, int wing) {
    const CastleRule& rule = CASTLE_RULES[us][wing];
    return make_move(MOVE_CASTLE, rule.king_from, rule.king_to);
}

void Position::gen_captures(MoveList& list) const {
    const Color us = side, them = us ^ 1;
    const Bitboard enemy = bitboards[them];
    const Bitboard empty = ~occupied;
    const Bitboard pawns = bitboards[WHITE_PAWN + us];

    // Promotions by a push are listed with the captures; gen_quiets masks the last rank out of its
    // pushes, so none appears twice.
    Bitboard promotions = pawn_push_targets(us, pawns) & empty & last_rank_bb(us);
    while (promotions) {
        const Square to = bit_pop(promotions);
        list_push_promotions(list, to + pawn_steps[us][1], to, 0);
    }

    if (us == WHITE) {
        // The edge file is cut off before the shift, or a capture would wrap round the board: h4
        // is 31, and 31 + 9 = 40 is a6.
        pawn_captures(*this, list, ((pawns & ~FILE_H_BB) << 9) & enemy, pawn_steps[WHITE][2]);
        pawn_captures(*this, list, ((pawns & ~FILE_A_BB) << 7) & enemy, pawn_steps[WHITE][3]);
    } else {
        pawn_captures(*this, list, ((pawns & ~FILE_H_BB) >> 7) & enemy, pawn_steps[BLACK][2]);
        pawn_captures(*this, list, ((pawns & ~FILE_A_BB) >> 9) & enemy, pawn_steps[BLACK][3]);
    }

    const Square ep = state->ep_square;
    if (ep != SQUARE_NONE) {
        // Own pawns that can take stand where an enemy pawn on the en-passant square would attack.
        // The score is a flat 0, pawn for pawn; capture_score would read the empty target square
        // and charge the pawn with no victim.
        Bitboard takers = pawn_attack_table[them][ep] & pawns;
        while (takers) list_push(list, make_move(MOVE_EN_PASSANT, bit_pop(takers), ep), 0);
    }

    piece_captures<KNIGHT>(*this, list, enemy);
    piece_captures<BISHOP>(*this, list, enemy);
    piece_captures<ROOK>(*this, list, enemy);
    piece_captures<QUEEN>(*this, list, enemy);

    const Piece king = WHITE_KING + us;
    const Square from = bit_scan(bitboards[king]);
    // The legality test for king moves does not see the enemy king, so squares next to it must be
    // dropped here.
    Bitboard targets = king_attack_table[from] & enemy & ~king_attack_table[bit_scan(bitboards[WHITE_KING + them])];
    while (targets) {
        const Square to = bit_pop(targets);
        list_push(list, make_move(MOVE_CAPTURE, from, to), capture_score(*this, king, to));
    }
}

void Position::gen_quiets(MoveList& list) const {
    const Color us = side, them = us ^ 1;
    const Bitboard empty = ~occupied;

    piece_quiets<KNIGHT>(*this, list, empty);
    piece_quiets<BISHOP>(*this, list, empty);
    piece_quiets<ROOK>(*this, list, empty);
    piece_quiets<QUEEN>(*this, list, empty);

    const Piece king = WHITE_KING + us;
    for (int wing = 0; wing < 2; ++wing) {
        if (castle_allowed(*this, wing)) {
            const Move m = castle_move(us, wing);
            list_push(list, m, history_score(king, move_from(m), move_to(m)));
        }
    }

    const Piece pawn = WHITE_PAWN + us;
    const Bitboard single = pawn_push_targets(us, bitboards[pawn]) & empty;
    // A double push is a single push that landed on the third rank (the sixth for Black) and can
    // go one further, so both squares are known to be empty and the pawn to have started at home.
    Bitboard doubles = pawn_push_targets(us, single & (us == WHITE ? RANK_3_BB : RANK_6_BB)) & empty;
    while (doubles) {
        const Square to = bit_pop(doubles);
        const Square from = to + pawn_steps[us][0];
        list_push(list, make_move(MOVE_QUIET, from, to), history_score(pawn, from, to));
    }
    Bitboard pushes = single & ~last_rank_bb(us);
    while (pushes) {
        const Square to = bit_pop(pushes);
        const Square from = to + pawn_steps[us][1];
        list_push(list, make_move(MOVE_QUIET, from, to), history_score(pawn, from, to));
    }

    const Square from = bit_scan(bitboards[king]);
    Bitboard targets = king_attack_table[from] & empty & ~king_attack_table[bit_scan(bitboards[WHITE_KING + them])];
    while (targets) {
        const Square to = bit_pop(targets);
        list_push(list, make_move(MOVE_QUIET, from, to), history_score(king, from, to));
    }
}

// The colour `c` is the defender's: the question is whether the other side attacks `s`. Each kind
// is looked up outward from `s` and matched with enemy men of that kind. Pawns take the table of
// `c`, because a pawn of that colour on `s` attacks the very squares from which enemy pawns attack
// it. The enemy king is not counted, so callers must deal with it separately.
bool Position::square_is_attacked(Square s, Color c) const {
    const Color them = c ^ 1;
    const Bitboard queens = bitboards[WHITE_QUEEN + them];
    if (::rook_attacks(s, occupied) & (bitboards[WHITE_ROOK + them] | queens)) return true;
    if (::bishop_attacks(s, occupied) & (bitboards[WHITE_BISHOP + them] | queens)) return true;
    if (knight_attack_table[s] & bitboards[WHITE_KNIGHT + them]) return true;
    return (pawn_attack_table[c][s] & bitboards[WHITE_PAWN + them]) != 0;
}
