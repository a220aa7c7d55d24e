#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "board/position.h"
#include "search/book.h"
#include "search/move_selector.h"
#include "search/root_moves.h"
#include "search/search_thread.h"
#include "search/tt.h"

namespace {

constexpr uint64_t ALL_ONES = ~uint64_t(0);

void put_big_endian(std::string& bytes, uint64_t value, int n) {
    for (int i = n - 1; i >= 0; --i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

std::string encode(const std::vector<BookEntry>& entries) {
    std::string bytes;
    for (const BookEntry& e : entries) {
        put_big_endian(bytes, e.key, 8);
        put_big_endian(bytes, e.move, 2);
        put_big_endian(bytes, e.weight, 2);
        put_big_endian(bytes, e.learn_high, 2);
        put_big_endian(bytes, e.learn_low, 2);
    }
    return bytes;
}

// Each test gets its own directory and book file; book_open reports on
// standard output, which the fixture captures.
struct BookTest : ::testing::Test {
    std::string dir;
    std::string path;

    void SetUp() override {
        char pattern[] = "/tmp/torvane-book-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        path = dir + "/book.bin";
        ASSERT_LT(path.size(), sizeof book_file_name);
        std::strcpy(book_file_name, path.c_str());
    }
    void TearDown() override {
        book_close();
        book_entry_count = 0;
        std::strcpy(book_file_name, "./performance.bin");
        std::remove(path.c_str());
        rmdir(dir.c_str());
    }

    void write_file(const std::string& bytes) {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file << bytes;
    }

    // Opens the book and returns what it wrote.
    std::string open_book() {
        std::ostringstream captured;
        std::streambuf* saved = std::cout.rdbuf(captured.rdbuf());
        book_open();
        std::cout.rdbuf(saved);
        return captured.str();
    }
};

TEST_F(BookTest, MissingFileIsNotLoadedAndNotOpen) {
    EXPECT_EQ(open_book(), "info string Book " + path + " not loaded.\n");
    EXPECT_FALSE(book_is_open());
}

TEST_F(BookTest, ReopeningClosesFirst) {
    write_file(encode({{1, 0x0105, 1, 0, 0}}));
    EXPECT_EQ(open_book(), "info string Book " + path + " is loaded.\n");
    EXPECT_EQ(open_book(), "info string book is closed\ninfo string Book " + path + " is loaded.\n");
    EXPECT_TRUE(book_is_open());
    book_close();
    EXPECT_FALSE(book_is_open());
}

TEST_F(BookTest, FileShorterThanOneEntryHoldsNoEntries) {
    write_file(std::string(15, '\xff'));
    EXPECT_EQ(open_book(), "info string Book " + path + " is loaded.\n");
    EXPECT_TRUE(book_is_open());
    EXPECT_EQ(book_entry_count, 0);
    BookEntry entry;
    // The bytes past the end read as all ones: a key of all ones must still
    // not be found in an empty book.
    for (uint64_t key : {uint64_t(0), uint64_t(0x463B96181691FC9C), ALL_ONES}) {
        EXPECT_EQ(book_find(key, entry), 0) << key;
        EXPECT_EQ(book_choose(key), 0) << key;
    }
}

// Keys 1, 5 (a run of three) and 9, then a last entry whose key is all ones.
const std::vector<BookEntry> RUNS = {
    {1, 0x0101, 2, 0, 0},
    {5, 0x0205, 0, 0, 0},
    {5, 0x0305, 3, 0xabcd, 0x1234},
    {5, 0x0405, 1, 0, 0},
    {9, 0x0509, 7, 0, 0},
    {ALL_ONES, 0x06ff, 1, 0, 0},
};

TEST_F(BookTest, FindsFirstEntryOfEveryRunAndMissesAbsentKeys) {
    write_file(encode(RUNS));
    open_book();
    ASSERT_EQ(book_entry_count, 6);
    struct Case {
        uint64_t key;
        int32_t index;
    };
    const Case cases[] = {{1, 0}, {5, 1}, {9, 4}, {ALL_ONES, 5}, {0, 6}, {4, 6}, {6, 6}, {10, 6}, {ALL_ONES - 1, 6}};
    for (const Case& c : cases) {
        BookEntry entry;
        EXPECT_EQ(book_find(c.key, entry), c.index) << c.key;
        if (c.index < 6) { EXPECT_EQ(entry.move, RUNS[c.index].move) << c.key; }
    }
    // Single-entry runs at both ends of the file are chosen.
    EXPECT_EQ(book_choose(1), 0x0101);
    EXPECT_EQ(book_choose(ALL_ONES), 0x06ff);
    EXPECT_EQ(book_choose(9), 0x0509);
    EXPECT_EQ(book_choose(7), 0);
}

TEST_F(BookTest, ReadsEveryFieldBigEndian) {
    write_file(encode(RUNS));
    open_book();
    BookEntry entry;
    book_read_entry(entry, 2);
    EXPECT_EQ(entry.key, 5u);
    EXPECT_EQ(entry.move, 0x0305);
    EXPECT_EQ(entry.weight, 3);
    EXPECT_EQ(entry.learn_high, 0xabcd);
    EXPECT_EQ(entry.learn_low, 0x1234);
    book_read_entry(entry, 0);
    EXPECT_EQ(book_read_integer(0), 0u);
    EXPECT_EQ(book_read_integer(-3), 0u);
    EXPECT_EQ(book_read_integer(8), 5u);  // the key of entry 1 follows
}

TEST_F(BookTest, ReadPastTheEndLeavesTheStreamUsable) {
    write_file(encode(RUNS));
    open_book();
    BookEntry entry;
    book_read_entry(entry, 6);
    EXPECT_EQ(entry.key, ALL_ONES);
    EXPECT_EQ(entry.move, 0xffff);
    book_read_entry(entry, 100);
    EXPECT_EQ(entry.key, ALL_ONES);
    book_read_entry(entry, 4);
    EXPECT_EQ(entry.key, 9u);
    EXPECT_NE(book_choose(5), 0);
    EXPECT_EQ(book_choose(1), 0x0101);
}

TEST_F(BookTest, WeightedChoiceFollowsWeightsAndNeverTakesWeightZero) {
    write_file(encode(RUNS));
    open_book();
    int chosen[3] = {0, 0, 0};
    constexpr int DRAWS = 2000;
    for (unsigned seed = 1; seed <= DRAWS; ++seed) {
        std::srand(seed);
        uint16_t move = book_pick(1, 5);
        ASSERT_TRUE(move == 0x0205 || move == 0x0305 || move == 0x0405) << move;
        ++chosen[(move >> 8) - 2];
    }
    EXPECT_EQ(chosen[0], 0);
    // Weights 3 and 1: about three quarters and one quarter.
    EXPECT_GT(chosen[1], DRAWS * 65 / 100);
    EXPECT_LT(chosen[1], DRAWS * 85 / 100);
    EXPECT_EQ(chosen[1] + chosen[2], DRAWS);

    // Two choices within the same second agree: each seeds with the second.
    EXPECT_EQ(book_choose(5), book_choose(5));

    // The draw is compared in single precision: the first draw after this seed
    // is 2147483636, so weight x draw / 2^31 rounds up to the weight itself and
    // even a lone entry is passed over.
    std::srand(22100322);
    EXPECT_EQ(book_pick(0, 1), 0);
    std::srand(1);
    EXPECT_EQ(book_pick(0, 1), 0x0101);
}

TEST_F(BookTest, RunOfZeroWeightsChoosesNothing) {
    write_file(encode({{3, 0x0101, 0, 0, 0}, {3, 0x0202, 0, 0, 0}, {4, 0x0303, 1, 0, 0}}));
    open_book();
    EXPECT_EQ(book_choose(3), 0);
    EXPECT_EQ(book_choose(4), 0x0303);
}

// A whole probe: the position's key looked up in a one-entry book, the move
// matched against the root moves of the position.
TEST_F(BookTest, ProbePutsTheMatchingRootMoveFirst) {
    init_selector_stages();
    auto polyglot = [](int from, int to, int promotion) { return uint16_t(promotion << 12 | from << 6 | to); };
    const char* castling = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R w KQkq - 0 1";
    const char* castling_black = "r3k2r/pppppppp/8/8/8/8/PPPPPPPP/R3K2R b KQkq - 0 1";
    const char* promotion = "8/P7/8/8/8/8/8/k6K w - - 0 1";
    struct Case {
        const char* fen;
        uint16_t book_move;
        Move expected;  // 0: the probe finds nothing
    };
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", polyglot(E2, E4, 0),
         make_move(MOVE_QUIET, E2, E4)},
        {castling, polyglot(E1, H1, 0), make_move(MOVE_CASTLE, E1, G1)},
        {castling, polyglot(E1, A1, 0), make_move(MOVE_CASTLE, E1, C1)},
        {castling_black, polyglot(E8, H8, 0), make_move(MOVE_CASTLE, E8, G8)},
        {castling_black, polyglot(E8, A8, 0), make_move(MOVE_CASTLE, E8, C8)},
        {castling, polyglot(E1, G1, 0), 0},  // the king's two-square move is not the book's castling
        {promotion, polyglot(A7, A8, 1), make_move(MOVE_PROMOTE_KNIGHT, A7, A8)},
        {promotion, polyglot(A7, A8, 3), make_move(MOVE_PROMOTE_ROOK, A7, A8)},
        {promotion, polyglot(A7, A8, 4), make_move(MOVE_PROMOTE_QUEEN, A7, A8)},
        {promotion, polyglot(A7, A8, 0), 0},
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", polyglot(E2, E5, 0), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fen);
        SCOPED_TRACE(c.book_move);
        auto thread = std::make_unique<SearchThread>();
        thread->set_fen(c.fen);
        write_file(encode({{thread->book_key(), c.book_move, 1, 0, 0}}));
        open_book();
        root_moves.init(*thread, 0);
        ASSERT_GT(root_moves.size(), 1);
        Move first = root_moves.at(0)->move;

        ASSERT_EQ(book_probe(*thread), c.expected != 0);
        if (c.expected == 0) {
            EXPECT_EQ(root_moves.at(0)->move, first);
            EXPECT_EQ(root_moves.at(0)->depth, 0);
            continue;
        }
        EXPECT_EQ(root_moves.at(0)->move, c.expected);
        EXPECT_EQ(root_moves.at(0)->score, 0);
        EXPECT_EQ(root_moves.at(0)->bound, BOUND_EXACT);
        for (int32_t i = 0; i < root_moves.size(); ++i) {
            EXPECT_EQ(root_moves.at(i)->depth, 1);
            if (i > 0) {
                EXPECT_EQ(root_moves.at(i)->score, -1);
                EXPECT_EQ(root_moves.at(i)->bound, BOUND_UPPER);
            }
        }
    }
    // A key the book does not hold: the book now keys the start position only.
    auto thread = std::make_unique<SearchThread>();
    thread->set_fen(castling);
    root_moves.init(*thread, 0);
    EXPECT_FALSE(book_probe(*thread));
}

TEST(BookMove, EngineMovesInPolyglotEncoding) {
    // Polyglot move: to in bits 0-5, from in bits 6-11, promotion 1..4 = N, B, R, Q.
    auto polyglot = [](int from, int to, int promotion) { return uint16_t(promotion << 12 | from << 6 | to); };
    struct Case {
        Move move;
        uint16_t expected;
    };
    const Case cases[] = {
        {make_move(MOVE_QUIET, E2, E4), polyglot(E2, E4, 0)},
        {make_move(MOVE_CAPTURE, G1, H3), polyglot(G1, H3, 0)},
        {make_move(MOVE_EN_PASSANT, E5, D6), polyglot(E5, D6, 0)},
        {make_move(MOVE_CASTLE, E1, G1), polyglot(E1, H1, 0)},
        {make_move(MOVE_CASTLE, E1, C1), polyglot(E1, A1, 0)},
        {make_move(MOVE_CASTLE, E8, G8), polyglot(E8, H8, 0)},
        {make_move(MOVE_CASTLE, E8, C8), polyglot(E8, A8, 0)},
        {make_move(MOVE_PROMOTE_KNIGHT, B7, A8), polyglot(B7, A8, 1)},
        {make_move(MOVE_PROMOTE_BISHOP, A7, A8), polyglot(A7, A8, 2)},
        {make_move(MOVE_PROMOTE_ROOK, H2, H1), polyglot(H2, H1, 3)},
        {make_move(MOVE_PROMOTE_QUEEN, G2, F1), polyglot(G2, F1, 4)},
    };
    for (const Case& c : cases) EXPECT_EQ(book_move_of(c.move), c.expected) << c.move;
}

}  // namespace
