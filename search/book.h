// Reader for opening books in the published Polyglot format: 16-byte
// big-endian entries (key, move, weight, learn) sorted by key. Nothing is
// loaded into memory; every lookup bisects the file itself, which keeps the
// reader trivial and costs a few seeks once per search at most.
#pragma once

#include <cstdint>
#include <fstream>

#include "board/types.h"

class Position;

struct BookEntry {
    uint64_t key;
    uint16_t move;
    uint16_t weight;
    uint16_t learn_high;
    uint16_t learn_low;
};

constexpr int BOOK_ENTRY_BYTES = 16;
constexpr int BOOK_FILE_NAME_SIZE = 256;

extern uint8_t use_book;
extern char book_file_name[BOOK_FILE_NAME_SIZE];
extern std::ifstream book_stream;
extern int32_t book_entry_count;

void book_open();
void book_close();
bool book_is_open();
void book_read_entry(BookEntry& entry, int32_t index);
// Index of the first entry with this key, or book_entry_count.
int32_t book_find(uint64_t key, BookEntry& entry);
uint64_t book_read_integer(int n);
// Chooses a book move for the master's position and puts it first in the
// root-move list; false when the book has none that matches a root move.
bool book_probe(const Position& position);

// The weighted choice of book_probe: seeds the generator with the current
// second and returns the chosen Polyglot move for the key, 0 when none.
uint16_t book_choose(uint64_t key);
// The weighted choice over the run of entries with this key that starts at
// `first`, drawing from the generator as it stands.
uint16_t book_pick(int32_t first, uint64_t key);
// An engine move written as a Polyglot book move: castling as king takes
// rook, promotions with their piece in bits 12-14.
uint16_t book_move_of(Move move);
