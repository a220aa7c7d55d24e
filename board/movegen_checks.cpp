// Quiet moves that give check, for the first quiescence ply. The candidate
// set of discovered checks is computed once; each piece kind then adds the
// moves of its candidates and its moves onto the squares from which it would
// attack the enemy king. No scores: the selector takes these unsorted.
#include "board/movegen.h"

namespace {

template <PieceKind KIND>
void piece_checks(const Position& pos, MoveList& list, Bitboard empty, Bitboard candidates, Square enemy_king) {
    const Piece piece = make_piece(pos.side, KIND);
    const Bitboard pieces = pos.bitboards[piece];

    Bitboard discovering = pieces & candidates;
    while (discovering) {
        const Square from = bit_pop(discovering);
        Bitboard targets = piece_attacks_on(piece, from, pos.occupied) & empty;
        while (targets) list_push_unscored(list, make_move(MOVE_QUIET, from, bit_pop(targets)));
    }

    const Bitboard check_squares = piece_attacks_on(piece, enemy_king, pos.occupied) & empty;
    if (!check_squares) return;
    Bitboard direct = pieces & ~candidates;
    while (direct) {
        const Square from = bit_pop(direct);
        Bitboard targets = piece_attacks_on(piece, from, pos.occupied) & check_squares;
        while (targets) list_push_unscored(list, make_move(MOVE_QUIET, from, bit_pop(targets)));
    }
}

void pawn_pushes(MoveList& list, Color us, Bitboard pawns, Bitboard empty, Bitboard allowed) {
    const Bitboard single = pawn_push_targets(us, pawns) & empty;
    Bitboard pushes = single & allowed & ~last_rank_bb(us);
    while (pushes) {
        const Square to = bit_pop(pushes);
        list_push_unscored(list, make_move(MOVE_QUIET, to + pawn_steps[us][1], to));
    }
    Bitboard doubles = pawn_push_targets(us, single & (us == WHITE ? RANK_3_BB : RANK_6_BB)) & empty & allowed;
    while (doubles) {
        const Square to = bit_pop(doubles);
        list_push_unscored(list, make_move(MOVE_QUIET, to + pawn_steps[us][0], to));
    }
}

}  // namespace

void Position::gen_checks(MoveList& list) const {
    const Color us = side, them = us ^ 1;
    const Square enemy_king = bit_scan(bitboards[WHITE_KING + them]);
    const Bitboard candidates = discovered_check_candidates(enemy_king);
    const Bitboard empty = ~occupied;

    // A push keeps a pawn on its file, so pawns on the king's file can do
    // neither kind of check.
    const int king_file = square_file(enemy_king);
    const Bitboard pawns = bitboards[WHITE_PAWN + us] & ~file_masks[king_file];
    pawn_pushes(list, us, pawns & candidates, empty, ~Bitboard(0));

    Bitboard beside = 0;
    if (king_file > 0) beside |= file_masks[king_file - 1];
    if (king_file < 7) beside |= file_masks[king_file + 1];
    pawn_pushes(list, us, pawns & beside & ~candidates, empty, pawn_attack_table[them][enemy_king]);

    piece_checks<KNIGHT>(*this, list, empty, candidates, enemy_king);
    piece_checks<BISHOP>(*this, list, empty, candidates, enemy_king);
    piece_checks<ROOK>(*this, list, empty, candidates, enemy_king);
    piece_checks<QUEEN>(*this, list, empty, candidates, enemy_king);

    const Bitboard king = bitboards[WHITE_KING + us];
    if (king & candidates) {
        const Square from = bit_scan(king);
        Bitboard targets = king_attack_table[from] & empty & ~king_attack_table[enemy_king];
        while (targets) list_push_unscored(list, make_move(MOVE_QUIET, from, bit_pop(targets)));
    }
}
