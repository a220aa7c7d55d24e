// Reads the engine's "print" output back into FEN fields, so black-box tests
// can compare positions with independently written FENs.
#pragma once

#include <string>
#include <vector>

// When found is false, the other fields keep their defaults and carry no information.
struct PrintedBoard {
    bool found = false;
    std::string fen;  // placement, side, castling and en-passant fields
    bool check = false;
    std::string key;
    std::string moves;  // the text after "Moves: "
};

// The last board printed among the lines.
inline PrintedBoard read_printed_board(const std::vector<std::string>& lines) {
    PrintedBoard board;
    // lines.size() stands for "no board". A "stm: " line counts only with eight lines before it
    // for the ranks and five after it, which keeps the fixed offsets below in range.
    size_t stm = lines.size();
    for (size_t i = 0; i < lines.size(); i++)
        if (lines[i].rfind("stm: ", 0) == 0 && i >= 8 && i + 5 < lines.size()) stm = i;
    if (stm == lines.size()) return board;

    std::string placement;
    for (size_t r = stm - 8; r < stm; r++) {
        int empty = 0;
        for (char c : lines[r]) {
            // Both characters stand for one empty square, so "r # k" becomes "r3k".
            if (c == '#' || c == ' ') {
                empty++;
                continue;
            }
            if (empty) placement += std::to_string(empty);
            empty = 0;
            placement += c;
        }
        if (empty) placement += std::to_string(empty);
        if (r + 1 < stm) placement += '/';
    }

    std::string side = lines[stm] == "stm: White" ? "w" : "b";
    // The substr offsets skip fixed labels: four characters here, five before the key and seven
    // for "Moves: ".
    std::string ep = lines[stm + 1].substr(4);
    if (ep == "xx") ep = "-";

    // "Castle: w( 00 000 ) b( 00 000 )"
    const std::string& castle = lines[stm + 2];
    size_t white_part = castle.find("w(");
    size_t black_part = castle.find("b(");
    std::string rights;
    // The spaces in the patterns matter: " 00 " does not match inside " 000 ", so a side with only
    // the long right gets only its second letter.
    auto add_rights = [&](size_t from, size_t to, const char* letters) {
        std::string part = castle.substr(from, to - from);
        if (part.find(" 00 ") != std::string::npos) rights += letters[0];
        if (part.find(" 000 ") != std::string::npos) rights += letters[1];
    };
    if (white_part != std::string::npos && black_part != std::string::npos) {
        // White's part ends where "b(" begins, so Black's rights are not counted as White's.
        add_rights(white_part + 1, black_part, "KQ");
        add_rights(black_part + 1, castle.size(), "kq");
    }
    if (rights.empty()) rights = "-";

    board.found = true;
    board.fen = placement + " " + side + " " + rights + " " + ep;
    board.check = lines[stm + 3] == "check: 1";
    board.key = lines[stm + 4].substr(5);
    board.moves = lines[stm + 5].substr(7);
    return board;
}
