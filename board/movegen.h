// Helpers shared by the move generators and the legality tests: the pawn
// step table, appending to a move list without ever passing its end, and the
// slider test that proves a king safe on a changed occupancy.
#pragma once

#include "board/position.h"
#include "board/tables.h"

// From-square = to-square + pawn_steps[colour][kind]; kinds: 0 double push,
// 1 single push, 2 capture towards the h-file, 3 capture towards the a-file.
extern const int pawn_steps[2][4];

// The last slot of a list stays free for the sentinel of the selector's sort.
constexpr int MOVE_LIST_LIMIT = MOVE_LIST_CAPACITY - 1;

constexpr Bitboard FILE_A_BB = 0x0101010101010101ULL;
constexpr Bitboard FILE_H_BB = FILE_A_BB << 7;
constexpr Bitboard RANK_1_BB = 0xFFULL;
constexpr Bitboard RANK_3_BB = RANK_1_BB << 16;
constexpr Bitboard RANK_6_BB = RANK_1_BB << 40;
constexpr Bitboard RANK_8_BB = RANK_1_BB << 56;

inline void list_push(MoveList& list, Move move, int score) {
    if (list.count < MOVE_LIST_LIMIT) {
        list.moves[list.count] = move;
        list.scores[list.count] = score;
        ++list.count;
    }
}

inline void list_push_unscored(MoveList& list, Move move) {
    if (list.count < MOVE_LIST_LIMIT) list.moves[list.count++] = move;
}

// The four promotions of one pawn move, queen first; `base` is the score
// without the promoted piece's gain.
inline void list_push_promotions(MoveList& list, Square from, Square to, int base) {
    list_push(list, make_move(MOVE_PROMOTE_QUEEN, from, to), base + 905);
    list_push(list, make_move(MOVE_PROMOTE_ROOK, from, to), base + 430);
    list_push(list, make_move(MOVE_PROMOTE_BISHOP, from, to), base + 256);
    list_push(list, make_move(MOVE_PROMOTE_KNIGHT, from, to), base + 254);
}

// Own pawns shifted one rank forward.
inline Bitboard pawn_push_targets(Color us, Bitboard pawns) {
    return us == WHITE ? pawns << 8 : pawns >> 8;
}

inline Bitboard last_rank_bb(Color us) { return us == WHITE ? RANK_8_BB : RANK_1_BB; }

// No enemy rook, queen or bishop reaches the king through `occupancy`;
// `ignore` removes a captured piece from the attackers.
inline bool king_slider_safe(const Position& pos, Square king, Bitboard occupancy, Bitboard ignore) {
    const Color them = pos.side ^ 1;
    const Bitboard queens = pos.bitboards[WHITE_QUEEN + them];
    const Bitboard straight = (pos.bitboards[WHITE_ROOK + them] | queens) & ~ignore;
    const Bitboard diagonal = (pos.bitboards[WHITE_BISHOP + them] | queens) & ~ignore;
    return !(rook_attacks(king, occupancy) & straight) && !(bishop_attacks(king, occupancy) & diagonal);
}

// A square attacked on `occupancy` by an enemy pawn, knight or slider of the
// side not to move; kings are not counted.
inline bool square_attacked_on(const Position& pos, Square s, Bitboard occupancy) {
    const Color us = pos.side, them = us ^ 1;
    const Bitboard queens = pos.bitboards[WHITE_QUEEN + them];
    return (rook_attacks(s, occupancy) & (pos.bitboards[WHITE_ROOK + them] | queens)) ||
           (bishop_attacks(s, occupancy) & (pos.bitboards[WHITE_BISHOP + them] | queens)) ||
           (knight_attack_table[s] & pos.bitboards[WHITE_KNIGHT + them]) ||
           (pawn_attack_table[us][s] & pos.bitboards[WHITE_PAWN + them]);
}

// Attacks of a knight, bishop, rook or queen (by code) on an occupancy.
inline Bitboard piece_attacks_on(Piece piece, Square s, Bitboard occupancy) {
    switch (piece_kind(piece)) {
        case KNIGHT: return knight_attack_table[s];
        case BISHOP: return bishop_attacks(s, occupancy);
        case ROOK: return rook_attacks(s, occupancy);
        case QUEEN: return queen_attacks(s, occupancy);
        case KING: return king_attack_table[s];
        default: return 0;
    }
}

// Castling of the side to move on one wing (0 king side, 1 queen side): all
// conditions but the destination's safety, which the legality test adds.
bool castle_allowed(const Position& pos, int wing);
Move castle_move(Color us, int wing);

// Every legal move of the position, straight from the generators: the
// evasions when in check, else the captures and then the quiet moves, each
// kept when it passes the legality test. It needs nothing beyond the
// position, so the move text and the tools enumerate moves with it.
void legal_moves(const Position& pos, MoveList& list);
