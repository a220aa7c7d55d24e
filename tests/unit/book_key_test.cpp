// Polyglot book keys against the published test values, and against a book
// that the polyglot tool built from games whose positions take every number
// of the random table that a position can take.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "board/polyglot_random.h"
#include "board/position.h"
#include "tests/support/book_key_numbers.h"
#include "tests/support/legal_moves.h"

namespace {

struct KeyCase {
    const char* moves;
    uint64_t key;
};

const KeyCase key_cases[] = {
    {"", 0x463b96181691fc9cULL},
    {"e2e4", 0x823c9b50fd114196ULL},
    {"e2e4 d7d5", 0x0756b94461c50fb0ULL},
    {"e2e4 d7d5 e4e5", 0x662fafb965db29d4ULL},
    {"e2e4 d7d5 e4e5 f7f5", 0x22a48b5a8e47ff78ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2", 0x652a607ca3f242c1ULL},
    {"e2e4 d7d5 e4e5 f7f5 e1e2 e8f7", 0x00fdd303c946bdd9ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4", 0x3c8123ea7b067637ULL},
    {"a2a4 b7b5 h2h4 b5b4 c2c4 b4c3 a1a3", 0x5c3f9b829b279560ULL},
};

TEST(BookKey, MatchesPublishedKeys) {
    for (const KeyCase& c : key_cases) {
        Position pos;
        pos.set_start();
        std::istringstream moves(c.moves);
        std::string move;
        while (moves >> move) pos.move_do_uci(move);
        EXPECT_EQ(pos.book_key(), c.key) << "after: " << c.moves;
    }
}

TEST(BookKey, FenWithUncapturableEnPassantSquareKeysAsReachedByMoves) {
    Position pos;
    pos.set_fen("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1");
    EXPECT_EQ(pos.book_key(), 0x823c9b50fd114196ULL);
    pos.set_fen("rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3");
    EXPECT_EQ(pos.book_key(), 0x22a48b5a8e47ff78ULL);
}

TEST(BookKey, ForeignCodeOnAnOccupiedSquareIsFatal) {
    Position pos;
    pos.set_start();
    pos.board[E1] = PIECE_NONE;
    EXPECT_EXIT(pos.book_key(), testing::ExitedWithCode(1), "Wrong piece \\(book\\)!");
}

// The book file: 16-byte big-endian entries (key, move, weight, learn).
std::multimap<uint64_t, int> read_book(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::multimap<uint64_t, int> book;
    unsigned char entry[16];
    while (in.read(reinterpret_cast<char*>(entry), sizeof entry)) {
        uint64_t key = 0;
        for (int i = 0; i < 8; i++) key = key << 8 | entry[i];
        book.emplace(key, entry[8] << 8 | entry[9]);
    }
    return book;
}

// A move as the book writes it: to-file, to-rank, from-file, from-rank and
// the promotion piece (knight 1 ... queen 4) in 3-bit fields, castling as
// the king's move onto its rook.
int book_move(Move m) {
    const Square from = move_from(m);
    Square to = move_to(m);
    if (move_type(m) == MOVE_CASTLE) to = make_square(to > from ? 7 : 0, square_rank(from));
    int promotion = 0;
    if (move_is_promotion(m)) promotion = (move_type(m) - MOVE_PROMOTE_KNIGHT) / 2 + 1;
    return square_file(to) | square_rank(to) << 3 | square_file(from) << 6 | square_rank(from) << 9 |
           promotion << 12;
}

std::string without_check_mark(std::string san) {
    while (!san.empty() && (san.back() == '+' || san.back() == '#')) san.pop_back();
    return san;
}

// The legal move with this SAN text, 0 if none. Only moves to the text's
// destination square are written out.
Move move_of_san(Position& pos, const std::string& text) {
    const std::string san = without_check_mark(text);
    const std::string body = san.substr(0, san.find('='));  // without a promotion
    const bool castling = san[0] == 'O';
    for (Move m : legal_moves(pos)) {
        if (castling ? move_type(m) != MOVE_CASTLE : square_names[move_to(m)] != body.substr(body.size() - 2)) continue;
        if (without_check_mark(pos.move_to_san(m)) == san) return m;
    }
    return 0;
}

TEST(BookKey, MatchesBookOfThePolyglotTool) {
    const std::string fixtures = TORVANE_FIXTURES;
    const std::multimap<uint64_t, int> book = read_book(fixtures + "/book_keys.bin");
    ASSERT_FALSE(book.empty());
    std::ifstream games(fixtures + "/book_keys.pgn");
    ASSERT_TRUE(games.good());

    auto pos = std::make_unique<Position>();
    std::set<std::pair<uint64_t, int>> found;
    bool taken[book_numbers::COUNT] = {};
    std::string line;
    while (std::getline(games, line)) {
        if (line.rfind("[Event", 0) == 0) pos->set_start();
        if (line.empty() || line[0] == '[') continue;
        std::istringstream words(line);
        std::string san;
        while (words >> san) {
            if (san.back() == '.' || san == "1/2-1/2") continue;
            const uint64_t key = pos->book_key();
            const Move m = move_of_san(*pos, san);
            ASSERT_NE(m, 0) << san;
            bool listed = false;
            for (auto [it, end] = book.equal_range(key); it != end; ++it) listed |= it->second == book_move(m);
            ASSERT_TRUE(listed) << "key " << std::hex << key << " before " << san;
            found.insert({key, book_move(m)});
            for (int number : book_numbers::numbers_of(*pos)) taken[number] = true;
            pos->move_do(m);
        }
    }
    // Every entry of the book came from one of these positions, and together
    // they take every number a position can take.
    EXPECT_EQ(found.size(), book.size());
    for (int number = 0; number < book_numbers::COUNT; number++)
        EXPECT_EQ(taken[number], book_numbers::reachable(number)) << number;
}

// No position holds a pawn on its first or last rank, so no key takes these
// numbers; they are the values of the published table.
TEST(BookKey, PawnNumbersNoPositionTakes) {
    const uint64_t published[4][8] = {
        // black pawn, rank 1: 0..7
        {0x9D39247E33776D41ULL, 0x2AF7398005AAA5C7ULL, 0x44DB015024623547ULL, 0x9C15F73E62A76AE2ULL,
         0x75834465489C0C89ULL, 0x3290AC3A203001BFULL, 0x0FBBAD1F61042279ULL, 0xE83A908FF2FB60CAULL},
        // black pawn, rank 8: 56..63
        {0x42E240CB63689F2FULL, 0x6D2BDCDAE2919661ULL, 0x42880B0236E4D951ULL, 0x5F0F4A5898171BB6ULL,
         0x39F890F579F92F88ULL, 0x93C5B5F47356388BULL, 0x63DC359D8D231B78ULL, 0xEC16CA8AEA98AD76ULL},
        // white pawn, rank 1: 64..71
        {0x5355F900C2A82DC7ULL, 0x07FB9F855A997142ULL, 0x5093417AA8A7ED5EULL, 0x7BCBC38DA25A7F3CULL,
         0x19FC8A768CF4B6D4ULL, 0x637A7780DECFC0D9ULL, 0x8249A47AEE0E41F7ULL, 0x79AD695501E7D1E8ULL},
        // white pawn, rank 8: 120..127
        {0x799E81F05BC93F31ULL, 0x86536B8CF3428A8CULL, 0x97D7374C60087B73ULL, 0xA246637CFF328532ULL,
         0x043FCAE60CC0EBA0ULL, 0x920E449535DD359EULL, 0x70EB093B15B290CCULL, 0x73A1921916591CBDULL},
    };
    const int first[4] = {0, 56, 64, 120};
    for (int row = 0; row < 4; row++)
        for (int i = 0; i < 8; i++) EXPECT_EQ(polyglot_random64[first[row] + i], published[row][i]) << first[row] + i;
}

}  // namespace
