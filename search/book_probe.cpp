// The book probe sits apart from the reader: it is the one piece of the book
// that needs the position's book key and the root-move list.
#include "board/position.h"
#include "search/book.h"
#include "search/root_moves.h"

// The chosen move goes first in the root-move list with this score and depth.
constexpr int32_t BOOK_MOVE_SCORE = 0;
constexpr int32_t BOOK_MOVE_DEPTH = 1;

bool book_probe(const Position& position) {
    uint16_t chosen = book_choose(position.book_key());
    if (chosen == 0) return false;
    for (int32_t j = 0; j < root_moves.size(); ++j) {
        Move m = root_moves.at(j)->move;
        if (book_move_of(m) == chosen) {
            root_moves.set_book_move(m, BOOK_MOVE_SCORE, BOOK_MOVE_DEPTH);
            return true;
        }
    }
    return false;
}
