// "position" through the real engine: positions reached by moves and FENs
// compared with FENs written by hand, and the fatal and silent cases.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/engine_process.h"
#include "tests/uci/board_print.h"

namespace {

// Four fields only, since the boards are compared without the two clock fields. The table below
// copies this string while it is itself being initialised, and definition order within one source
// file is what guarantees the string is built by then.
const std::string START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -";

// Appends the text unchanged, with no separator, so the text must carry its own space. A count of
// zero or less gives an empty string.
std::string repeat(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; i++) out += text;
    return out;
}

// The leading space lets copies follow "moves" or each other directly. Each copy brings both
// knights home with White to move, so the placement stays that of the start however many rounds
// are played.
const std::string KNIGHT_ROUND = " g1f3 g8f6 f3g1 f6g8";  // four reversible plies

// 49 plies are all still listed.
std::string forty_nine_plies() {
    // Builds the list expected after 12 knight rounds and e2e4: 12 * 4 = 48 numbered knight moves,
    // then number 49. Numbers count plies, not full moves, and each entry ends in a space, the
    // last one included.
    std::string listed;
    int n = 1;
    for (int round = 0; round < 12; round++)
        for (const char* move : {"g1f3", "g8f6", "f3g1", "f6g8"})
            listed += std::to_string(n++) + ". " + move + " ";
    return listed + "49. e2e4 ";
}

// One row of the table: the commands to send, then what a "print" after them must show. Commands
// in a row share one engine run, so a later line can be checked for leaving the earlier position
// alone or for replacing it.
struct PositionCase {
    std::vector<std::string> script;
    // An en-passant square given in a FEN is expected back even where no pawn can take on it, as
    // in the row with "b KQkq e3". After a played e2e4 the same board is expected with "-".
    std::string fen;    // placement, side, castling, en passant
    // Lists moves played since the position was set, so it is empty for a bare FEN. Past 49 plies
    // it starts after the last irreversible move: 11 rounds, e2e4 and five knight moves make 44 +
    // 1 + 5 = 50 plies, and only the five are expected, numbered again from 1. The next ply is
    // then simply number 6.
    std::string moves;  // after "Moves: "
    // Concerns the side to move after the last move: a1a8 leaves Black to move with the king on e8
    // attacked along the empty rank.
    bool check;
};

const PositionCase position_cases[] = {
    {{"position startpos"}, START, "", false},
    {{"position startpos moves"}, START, "", false},
    {{"position startpos moves e2e4 e7e5 g1f3"},
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -", "1. e2e4 2. e7e5 3. g1f3 ", false},
    // En passant is recorded only where a pawn can take.
    {{"position startpos moves e2e4"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", "1. e2e4 ", false},
    {{"position startpos moves e2e4 d7d5 e4e5 f7f5"},
     "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6", "1. e2e4 2. d7d5 3. e4e5 4. f7f5 ", false},
    {{"position startpos moves e2e4 d7d5 e4e5 f7f5 e5f6"},
     "rnbqkbnr/ppp1p1pp/5P2/3p4/8/8/PPPP1PPP/RNBQKBNR b KQkq -", "1. e2e4 2. d7d5 3. e4e5 4. f7f5 5. e5f6 ", false},
    {{"position startpos moves a2a3 d7d5 a3a4 d5d4 e2e4"},
     "rnbqkbnr/ppp1pppp/8/8/P2pP3/8/1PPP1PPP/RNBQKBNR b KQkq e3", "1. a2a3 2. d7d5 3. a3a4 4. d5d4 5. e2e4 ", false},
    // Castling both ways; rights lost by moving a rook and by losing one.
    {{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1g1 e8c8"}, "2kr3r/8/8/8/8/8/8/R4RK1 w - -",
     "1. e1g1 2. e8c8 ", false},
    {{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves a1b1 h8g8"}, "r3k1r1/8/8/8/8/8/8/1R2K2R w Kq -",
     "1. a1b1 2. h8g8 ", false},
    {{"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves a1a8"}, "R3k2r/8/8/8/8/8/8/4K2R b Kk -", "1. a1a8 ",
     true},
    // Promotions, quiet and capturing.
    {{"position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8n"}, "4N3/8/8/8/8/8/k7/4K3 b - -", "1. e7e8n ", false},
    {{"position fen 4k3/8/8/8/8/8/1p6/R3K3 b Q - 0 1 moves b2a1q"}, "4k3/8/8/8/8/8/8/q3K3 w - -", "1. b2a1q ", true},
    // FEN texts: the clocks are not read, a short FEN is padded, "moves" ends it.
    {{"position fen 4k3/8/8/8/8/8/8/4K3 b - - 57 90"}, "4k3/8/8/8/8/8/8/4K3 b - -", "", false},
    {{"position fen 4k3/8/8/8/8/8/8/4K3 b - -"}, "4k3/8/8/8/8/8/8/4K3 b - -", "", false},
    {{"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - moves e2e4 e7e5"},
     "rnbqkbnr/pppp1ppp/8/4p3/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "1. e2e4 2. e7e5 ", false},
    {{"position fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"},
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3", "", false},
    // The state stack is compacted once the ply passes 49.
    {{"position startpos moves" + repeat(KNIGHT_ROUND, 12) + " e2e4"},
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", forty_nine_plies(), false},
    {{"position startpos moves" + repeat(KNIGHT_ROUND, 11) + " e2e4 b8c6 g1f3 c6b8 f3g1 b8c6"},
     "r1bqkbnr/pppppppp/2n5/8/4P3/8/PPPP1PPP/RNBQKBNR w KQkq -", "1. b8c6 2. g1f3 3. c6b8 4. f3g1 5. b8c6 ", false},
    {{"position startpos moves" + repeat(KNIGHT_ROUND, 11) + " e2e4 b8c6 g1f3 c6b8 f3g1 b8c6 g1f3"},
     "r1bqkbnr/pppppppp/2n5/8/4P3/5N2/PPPP1PPP/RNBQKB1R b KQkq -",
     "1. b8c6 2. g1f3 3. c6b8 4. f3g1 5. b8c6 6. g1f3 ", false},
    // Lines that change nothing and print nothing.
    {{"position startpos moves e2e4", "position"}, "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -",
     "1. e2e4 ", false},
    {{"position startpos moves e2e4", "position xyz moves d2d4"},
     "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq -", "1. e2e4 ", false},
    {{"position startpos moves e2e4", "position startpos junk d2d4"}, START, "", false},
};

TEST(PositionCommand, SetsThePositionAndPlaysTheMoves) {
    for (const PositionCase& c : position_cases) {
        // The table is const, so the row's commands are copied before "print" is added.
        std::vector<std::string> script = c.script;
        script.push_back("print");
        ScriptResult result = run_engine_script(script);
        // The label is cut because the knight rows are long: 12 rounds alone add 12 * 20 = 240
        // characters. Shorter lines are kept whole, as substr stops at the end of the text.
        std::string what = script[0].substr(0, 120);
        EXPECT_EQ(result.status, 0) << what;
        EXPECT_EQ(result.err, "") << what;
        PrintedBoard board = read_printed_board(result.out);
        // Without a board the remaining fields mean nothing. ASSERT leaves the whole test, so
        // later rows are not run, whereas a failed EXPECT lets them continue.
        ASSERT_TRUE(board.found) << what;
        EXPECT_EQ(board.fen, c.fen) << what;
        EXPECT_EQ(board.moves, c.moves) << what;
        EXPECT_EQ(board.check, c.check) << what;
    }
}

struct FatalCase {
    std::string line;
    // Left empty when the final message is the only output on stderr. Rows that reach the
    // consistency check name its complaint here.
    std::string first_err;  // the diagnostic before the last line, if any
    std::string last_err;
};

// No space follows the colon. The text must be the FEN as the engine joined it: a FEN of fewer
// than six words appears with its last word repeated up to six, which is why a lone "fen" is
// expected six times.
std::string bad_fen(const std::string& fen) { return "bad fen:" + fen; }

// Count limits are probed one past the edge: 9 pawns, 11 knights, 10 black queens. The [W] row
// breaks only the total, with 8 pawns, 8 pieces and an extra queen making 17. Seventeen knights
// are refused earlier, by the reader, so that row has no first message.
const FatalCase fatal_cases[] = {
    // FEN texts the reader refuses.
    {"position fen rnbqkbn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     bad_fen("rnbqkbn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")},
    {"position fen rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     bad_fen("rnbqkbnrr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")},
    {"position fen rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     bad_fen("rnbqkbnr/pppppppp/9/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     bad_fen("rnbqkbnr/pppppppp/8/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")},
    {"position fen rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "",
     bad_fen("rnbqkbnr/ppppXppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1")},
    {"position fen NNNNNNNN/NNNNNNNN/N7/8/8/8/8/k1K5 w - - 0 1", "",
     bad_fen("NNNNNNNN/NNNNNNNN/N7/8/8/8/8/k1K5 w - - 0 1")},
    {"position fen rnbqkbnr/pppppppp/8", "", bad_fen(repeat(" rnbqkbnr/pppppppp/8", 6).substr(1))},
    {"position fen", "", bad_fen("fen fen fen fen fen fen")},
    {"position fen moves e2e4", "", bad_fen("")},  // "moves" ends the FEN even before its first word
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", "",
     bad_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1")},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1", "Wrong key",
     bad_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkqK - 0 1")},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1", "",
     bad_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1")},
    {"position fen rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq j3 0 1", "",
     bad_fen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq j3 0 1")},
    // Positions the consistency check refuses.
    {"position fen 4k3/8/8/8/8/8/8/8 w - - 0 1", "Wrong bitboard[K]", bad_fen("4k3/8/8/8/8/8/8/8 w - - 0 1")},
    {"position fen 4k3/8/8/8/8/8/8/2K1K3 w - - 0 1", "Wrong bitboard[K]", bad_fen("4k3/8/8/8/8/8/8/2K1K3 w - - 0 1")},
    {"position fen 4k3/4R3/8/8/8/8/8/4K3 w - - 0 1", "Wrong position (the king is attacked)",
     bad_fen("4k3/4R3/8/8/8/8/8/4K3 w - - 0 1")},
    {"position fen 8/8/8/8/8/8/8/3kK3 w - - 0 1", "Wrong position (kings are neighbor)",
     bad_fen("8/8/8/8/8/8/8/3kK3 w - - 0 1")},
    {"position fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "Wrong position (pawn)", bad_fen("P3k3/8/8/8/8/8/8/4K3 w - - 0 1")},
    {"position fen 4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1", "Wrong bitboard[P]",
     bad_fen("4k3/8/8/8/8/P7/PPPPPPPP/4K3 w - - 0 1")},
    {"position fen k7/8/8/8/8/8/NNNNNNNN/NNN1K3 w - - 0 1", "Wrong bitboard[N]",
     bad_fen("k7/8/8/8/8/8/NNNNNNNN/NNN1K3 w - - 0 1")},
    {"position fen qqqqqqqq/qq6/8/8/8/8/8/K3k3 w - - 0 1", "Wrong bitboard[q]",
     bad_fen("qqqqqqqq/qq6/8/8/8/8/8/K3k3 w - - 0 1")},
    {"position fen k7/8/8/8/8/7Q/PPPPPPPP/RNBQKBNR w - - 0 1", "Wrong bitboard[W]",
     bad_fen("k7/8/8/8/8/7Q/PPPPPPPP/RNBQKBNR w - - 0 1")},
    // Move texts that name no legal move.
    {"position startpos moves e2e5", "", "Wrong move:e2e5!"},
    {"position startpos moves E2E4", "", "Wrong move:E2E4!"},
    {"position startpos moves e2e4q", "", "Wrong move:e2e4q!"},
    {"position startpos moves e2-e4", "", "Wrong move:e2-e4!"},
    {"position startpos moves 0000", "", "Wrong move:0000!"},
    {"position startpos moves e2e4 e2e4", "", "Wrong move:e2e4!"},
    {"position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1h1", "", "Wrong move:e1h1!"},
    {"position fen 4k3/4r3/8/8/8/8/4N3/4K3 w - - 0 1 moves e2c3", "", "Wrong move:e2c3!"},
    {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8", "", "Wrong move:e7e8!"},
    {"position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8Q", "", "Wrong move:e7e8Q!"},
    // An en-passant square on the last rank is dropped, so no pawn "takes" onto it unpromoted.
    {"position fen k7/3Pp3/8/8/8/8/8/K7 w - e8 0 1 moves d7e8", "", "Wrong move:d7e8!"},
    {"position fen 7K/8/8/8/8/8/3pP3/7k b - e1 0 1 moves d2e1", "", "Wrong move:d2e1!"},
};

// "isready" is sent after the bad line as a probe: an engine that survived the error would still
// answer it.
TEST(PositionCommand, FatalCasesEndTheEngine) {
    for (const FatalCase& c : fatal_cases) {
        ScriptResult result = run_engine_script({c.line, "isready"});
        EXPECT_EQ(result.status, 1) << c.line;
        // Each message takes a line of its own, so a row with both parts expects two lines in this
        // order. The comparison is exact, and extra text on stderr fails the row.
        std::string expected = (c.first_err.empty() ? "" : c.first_err + "\n") + c.last_err + "\n";
        EXPECT_EQ(result.err, expected) << c.line;
        // The output is searched instead of being required empty, because the engine prints its
        // banner before it reads the bad line.
        for (const std::string& line : result.out) EXPECT_NE(line, "readyok") << c.line;
    }
}

// Counterpart of the refused rows, just inside the limits: ten knights are the original two plus
// eight promotions, nine queens one plus eight. A king in check is accepted when its own side is
// to move; the refused "king is attacked" row has the other side to move.
TEST(PositionCommand, AcceptsLimitCountsAndLegalMoves) {
    const char* accepted[] = {
        "position fen k7/8/8/8/8/8/NNNNNNNN/NN2K3 w - - 0 1",            // ten knights
        "position fen qqqqqqqq/q7/8/8/8/8/8/K3k3 w - - 0 1",             // nine queens
        "position fen 4k3/8/8/8/8/8/8/r3K3 w - - 0 1",                   // side to move in check
        "position startpos moves g1f3 g8f6 f3g1 f6g8",
        "position fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1 moves e1c1",
        "position fen 8/4P3/8/8/8/8/k7/4K3 w - - 0 1 moves e7e8q",
    };
    for (const char* line : accepted) {
        ScriptResult result = run_engine_script({line, "isready"});
        EXPECT_EQ(result.status, 0) << line;
        EXPECT_EQ(result.err, "") << line;
        // Calling back() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(result.out.empty());
        // Being the last line also shows that nothing was printed after the answer.
        EXPECT_EQ(result.out.back(), "readyok") << line;
    }
}

}  // namespace
