// Text tables and small conversions between pieces, squares, moves and text.
#include "board/types.h"

#include "board/output.h"

// Indexes small arrays directly by piece code, square or move type, so callers must pass values in
// range; char_to_piece alone checks its argument first. The square names are built once during
// static initialisation, and both square_to_string and move_to_uci read them. Static initialisers
// in other source files cannot rely on the names being ready.
const char piece_letters[16] = "WbPpNnBbRrQqKkx";
const char san_piece_letters[16] = "WBPPNNBBRRQQKKx";

const int bit_scan_table[64] = {
    0,  1,  2,  7,  3,  13, 8,  19, 4,  25, 14, 28, 9,  34, 20, 40,
    5,  17, 26, 38, 15, 46, 29, 48, 10, 31, 35, 54, 21, 50, 41, 57,
    63, 6,  12, 18, 24, 27, 33, 39, 16, 37, 45, 47, 30, 53, 49, 56,
    62, 11, 23, 32, 36, 44, 52, 55, 61, 22, 43, 51, 60, 42, 59, 58,
};

// FEN letters 'B'..'r'; every other character is no piece.
namespace {
constexpr Piece X = PIECE_NONE;
// Indexed by c - 'B': 'K' is 75 - 66 = 9, the white king. The 49 entries span 'B' (66) to 'r'
// (114) inclusive.
const Piece fen_piece_codes[49] = {
    WHITE_BISHOP, X, X, X, X, X, X, X, X, WHITE_KING, X, X, WHITE_KNIGHT, X,  // B..O
    WHITE_PAWN, WHITE_QUEEN, WHITE_ROOK, X, X, X, X, X, X, X, X,              // P..Z
    X, X, X, X, X, X,                                                        // [ .. `
    X, BLACK_BISHOP, X, X, X, X, X, X, X, X, BLACK_KING, X, X, BLACK_KNIGHT,  // a..n
    X, BLACK_PAWN, BLACK_QUEEN, BLACK_ROOK,                                   // o..r
};
}  // namespace

std::string square_names[65];

namespace {
void init_square_names() {
    for (Square s = 0; s < 64; s++) {
        square_names[s] = std::string{char('a' + square_file(s)), char('1' + square_rank(s))};
    }
    square_names[SQUARE_NONE] = "xx";
}

// Must stay below square_names: objects in one source file are constructed in order of definition,
// so the strings exist before this constructor assigns them.
struct SquareNamesInit {
    SquareNamesInit() { init_square_names(); }
} square_names_init;
}  // namespace

char piece_to_char(Piece p) { return piece_letters[p]; }

Piece char_to_piece(char c) {
    if (c < 'B' || c > 'r') return PIECE_NONE;
    return fen_piece_codes[c - 'B'];
}

std::string square_to_string(Square s) { return square_names[s]; }

int square_from_string(const std::string& text) {
    // A short text reads as invalid characters rather than past its end.
    int file = (text.size() > 0 ? text[0] : 0) - 'a';
    int rank = (text.size() > 1 ? text[1] : 0) - '1';
    if (file < 0 || file > 7) file = -1;
    if (rank < 0 || rank > 7) rank = -1;
    return file + 8 * rank;
}

std::string move_to_uci(Move m) {
    std::string text = square_names[move_from(m)] + square_names[move_to(m)];
    MoveType type = move_type(m);
    // Promotion types equal the white piece codes, so type + 1 is the black code and gives the
    // lower-case letter UCI wants: 10 + 1 = 11, 'q'.
    if (type >= MOVE_PROMOTE_KNIGHT && type <= MOVE_PROMOTE_QUEEN) text += piece_letters[type + 1];
    return text;
}

void bitboard_print(Bitboard b) {
    for (int rank = 7; rank >= 0; rank--) {
        std::string line;
        for (int file = 0; file < 8; file++) line += (b & square_bit(make_square(file, rank))) ? '1' : '0';
        out_line(line);
    }
}
