// Which of the 781 numbers of the Polyglot random table a position's book key
// takes, by the published scheme: one per man (64 x kind + square, the kinds
// numbered black pawn 0, white pawn 1, black knight 2 ... white king 11), one
// per castling right, the en-passant file when a pawn of the side to move
// stands beside the pawn that has just made its double step, and white to move.
#pragma once

#include <vector>

#include "board/position.h"

namespace book_numbers {

constexpr int COUNT = 781;
constexpr int CASTLING = 768, EN_PASSANT = 772, WHITE_TO_MOVE = 780;

inline int man_number(Piece piece, Square s) {
    const int kind = 2 * (piece_kind(piece) - 1) + (piece_color(piece) == WHITE ? 1 : 0);
    return 64 * kind + s;
}

inline std::vector<int> numbers_of(const Position& pos) {
    std::vector<int> numbers;
    for (Square s = 0; s < 64; s++)
        if (pos.board[s] != PIECE_NONE) numbers.push_back(man_number(pos.board[s], s));
    const int rights[4] = {CASTLE_WHITE_SHORT, CASTLE_WHITE_LONG, CASTLE_BLACK_SHORT, CASTLE_BLACK_LONG};
    for (int i = 0; i < 4; i++)
        if (pos.state->castling & rights[i]) numbers.push_back(CASTLING + i);
    const Square ep = pos.state->ep_square;
    if (ep != SQUARE_NONE) {
        const Square pushed = pos.side == WHITE ? ep - 8 : ep + 8;
        const Piece own_pawn = make_piece(pos.side, PAWN);
        const int file = square_file(pushed);
        if ((file > 0 && pos.board[pushed - 1] == own_pawn) || (file < 7 && pos.board[pushed + 1] == own_pawn))
            numbers.push_back(EN_PASSANT + square_file(ep));
    }
    if (pos.side == WHITE) numbers.push_back(WHITE_TO_MOVE);
    return numbers;
}

// A pawn on its first or last rank: no position can take that number.
inline bool reachable(int number) {
    if (number >= 128) return true;
    const int rank = number % 64 / 8;
    return rank != 0 && rank != 7;
}

}  // namespace book_numbers
