// Basic encodings shared by every part of the engine: squares, colours,
// pieces, castling rights, moves and move lists, and the bit-scan helpers.
#pragma once

#include <cstdint>
#include <string>

using Bitboard = uint64_t;
using Square = int;
using Color = int;
using PieceKind = int;
using Piece = int;
using Move = int;
using MoveType = int;

enum : int { WHITE = 0, BLACK = 1 };

enum : int { PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

enum : int {
    WHITE_PIECES = 0, BLACK_PIECES = 1,
    WHITE_PAWN = 2,   BLACK_PAWN = 3,
    WHITE_KNIGHT = 4, BLACK_KNIGHT = 5,
    WHITE_BISHOP = 6, BLACK_BISHOP = 7,
    WHITE_ROOK = 8,   BLACK_ROOK = 9,
    WHITE_QUEEN = 10, BLACK_QUEEN = 11,
    WHITE_KING = 12,  BLACK_KING = 13,
    PIECE_NONE = 14
};

enum : int {
    A1, B1, C1, D1, E1, F1, G1, H1,
    A2, B2, C2, D2, E2, F2, G2, H2,
    A3, B3, C3, D3, E3, F3, G3, H3,
    A4, B4, C4, D4, E4, F4, G4, H4,
    A5, B5, C5, D5, E5, F5, G5, H5,
    A6, B6, C6, D6, E6, F6, G6, H6,
    A7, B7, C7, D7, E7, F7, G7, H7,
    A8, B8, C8, D8, E8, F8, G8, H8,
    SQUARE_NONE = 64
};

enum : int {
    CASTLE_WHITE_SHORT = 1,
    CASTLE_WHITE_LONG = 2,
    CASTLE_BLACK_SHORT = 4,
    CASTLE_BLACK_LONG = 8
};

enum : int {
    MOVE_NULL = 0,
    MOVE_QUIET = 1,
    MOVE_CAPTURE = 2,
    MOVE_CASTLE = 3,
    MOVE_PROMOTE_KNIGHT = 4,
    MOVE_PROMOTE_BISHOP = 6,
    MOVE_PROMOTE_ROOK = 8,
    MOVE_PROMOTE_QUEEN = 10,
    MOVE_EN_PASSANT = 11
};

constexpr int MOVE_LIST_CAPACITY = 300;

constexpr Move make_move(MoveType type, Square from, Square to) { return type | (from << 4) | (to << 10); }
constexpr MoveType move_type(Move m) { return m & 15; }
constexpr Square move_from(Move m) { return (m >> 4) & 63; }
constexpr Square move_to(Move m) { return (m >> 10) & 63; }
constexpr bool move_is_promotion(Move m) { return move_type(m) >= MOVE_PROMOTE_KNIGHT && move_type(m) <= MOVE_PROMOTE_QUEEN; }
// Captures, promotions and en passant: the moves that change the material.
constexpr bool move_is_tactical(Move m) { return move_type(m) == MOVE_CAPTURE || move_type(m) > MOVE_CASTLE; }

constexpr int square_file(Square s) { return s & 7; }
constexpr int square_rank(Square s) { return s >> 3; }
constexpr Square make_square(int file, int rank) { return file + 8 * rank; }
constexpr Bitboard square_bit(Square s) { return Bitboard(1) << s; }

constexpr Color piece_color(Piece p) { return p & 1; }
constexpr PieceKind piece_kind(Piece p) { return p >> 1; }
constexpr Piece make_piece(Color c, PieceKind k) { return 2 * k + c; }

struct MoveList {
    int32_t count;
    int32_t cursor;
    int32_t moves[MOVE_LIST_CAPACITY];
    int32_t scores[MOVE_LIST_CAPACITY];

    void sort();  // by score, highest first, stable (search/move_selector.cpp)
};

extern const char piece_letters[16];      // "WbPpNnBbRrQqKkx"
extern const char san_piece_letters[16];  // "WBPPNNBBRRQQKKx"
extern std::string square_names[65];      // "a1".."h8", "xx"
extern const int bit_scan_table[64];

// Lowest and highest set bit, 0 for an empty set. The hardware scans give
// the same squares as the De Bruijn lookup of bit_scan_table, and the empty
// test folds away wherever the caller already knows the set is not empty.
inline int bit_scan(Bitboard b) { return b ? __builtin_ctzll(b) : 0; }
inline int bit_scan_reverse(Bitboard b) { return b ? 63 - __builtin_clzll(b) : 0; }
inline int bit_pop(Bitboard& b) {
    int s = bit_scan(b);
    b &= b - 1;
    return s;
}
inline int bit_count(Bitboard b) { return __builtin_popcountll(b); }

char piece_to_char(Piece p);
Piece char_to_piece(char c);
std::string square_to_string(Square s);
int square_from_string(const std::string& text);
std::string move_to_uci(Move m);
void bitboard_print(Bitboard b);
