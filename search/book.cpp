#include "search/book.h"

#include <climits>
#include <cstdlib>
#include <ctime>
#include <string>

#include "board/output.h"

uint8_t use_book = 1;
char book_file_name[BOOK_FILE_NAME_SIZE] = "./performance.bin";
std::ifstream book_stream;
int32_t book_entry_count = 0;

namespace {

constexpr double RAND_SCALE = 1.0 / 2147483648.0;  // 2^-31

// Lower-bound bisection: the first index whose key is not below `key` (the
// last index when every key is below it); `entry` holds that index's entry.
int32_t book_lower_bound(uint64_t key, BookEntry& entry) {
    int32_t low = 0;
    int32_t high = book_entry_count - 1;
    while (low < high) {
        int32_t mid = low + (high - low) / 2;
        book_read_entry(entry, mid);
        if (entry.key < key)
            low = mid + 1;
        else
            high = mid;
    }
    book_read_entry(entry, low);
    return low;
}

}  // namespace

void book_open() {
    if (book_stream.is_open()) {
        book_stream.close();
        out_line("info string book is closed");
    }
    book_stream.open(book_file_name, std::ios::in | std::ios::binary);
    if (book_stream.is_open()) book_stream.clear();

    if (book_stream.good()) {
        out_line(std::string("info string Book ") + book_file_name + " is loaded.");
        book_stream.seekg(0, std::ios::end);
        std::streamoff size = book_stream.tellg();
        std::streamoff count = size > 0 ? size / BOOK_ENTRY_BYTES : 0;
        book_entry_count = count > INT32_MAX ? INT32_MAX : static_cast<int32_t>(count);
    } else {
        out_line(std::string("info string Book ") + book_file_name + " not loaded.");
    }
}

void book_close() { book_stream.close(); }

bool book_is_open() { return use_book && book_stream.is_open(); }

void book_read_entry(BookEntry& entry, int32_t index) {
    // A read that ran into the end of the file leaves the stream failed; clear
    // it first, or every later seek and read would fail too.
    book_stream.clear();
    book_stream.seekg(static_cast<std::streamoff>(index) * BOOK_ENTRY_BYTES, std::ios::beg);
    entry.key = book_read_integer(8);
    entry.move = static_cast<uint16_t>(book_read_integer(2));
    entry.weight = static_cast<uint16_t>(book_read_integer(2));
    entry.learn_high = static_cast<uint16_t>(book_read_integer(2));
    entry.learn_low = static_cast<uint16_t>(book_read_integer(2));
}

uint64_t book_read_integer(int n) {
    uint64_t value = 0;
    for (int i = 0; i < n; ++i) {
        int byte = book_stream.get();  // at the end of the file: all ones
        value = value * 256 + static_cast<uint64_t>(byte & 0xff);
    }
    return value;
}

int32_t book_find(uint64_t key, BookEntry& entry) {
    entry = BookEntry{};
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    int32_t low = book_lower_bound(key, entry);
    return low < book_entry_count && entry.key == key ? low : book_entry_count;
}

uint16_t book_pick(int32_t first, uint64_t key) {
    uint32_t total = 0;
    uint16_t chosen = 0;
    BookEntry entry;
    for (int32_t i = first; i < book_entry_count; ++i) {
        book_read_entry(entry, i);
        if (entry.key != key) break;
        int r = std::rand();
        total += entry.weight;
        // Each entry replaces the choice with probability weight / total so
        // far, so the run's entries end chosen in proportion to their weights.
        // The comparison is made in single precision.
        if (static_cast<float>(entry.weight) > static_cast<float>(total * RAND_SCALE * r)) chosen = entry.move;
    }
    return chosen;
}

uint16_t book_choose(uint64_t key) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    BookEntry entry;
    int32_t low = book_lower_bound(key, entry);
    if (entry.key != key || low >= book_entry_count) return 0;
    return book_pick(low, key);
}

uint16_t book_move_of(Move move) {
    Square from = move_from(move);
    Square to = move_to(move);
    MoveType type = move_type(move);
    if (type == MOVE_CASTLE) to = to > from ? to + 1 : to - 2;  // the rook's corner
    uint16_t promotion = move_is_promotion(move) ? static_cast<uint16_t>((type - MOVE_PROMOTE_KNIGHT) / 2 + 1) : 0;
    return static_cast<uint16_t>(promotion << 12 | from << 6 | to);
}
