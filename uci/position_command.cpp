// "position startpos|fen F [moves ...]". A word read past the end of the line
// leaves the word buffer as it was, so a FEN of fewer than six words is padded
// with its last word; the word "moves" ends the FEN early.
#include "uci/position_command.h"

#include <string>

#include "uci/engine_globals.h"

namespace {

constexpr int FEN_WORDS = 6;

// Reads the next word into `word`; at the end of the line `word` keeps its text.
bool read_word(std::istringstream& stream, std::string& word) {
    std::string next;
    if (!(stream >> next)) return false;
    word = next;
    return true;
}

void play_moves(std::istringstream& stream) {
    std::string word;
    while (stream >> word) root_position.move_do_uci(word);
}

}  // namespace

void uci_position(std::istringstream& stream) {
    std::string word;
    read_word(stream, word);
    if (word == "startpos") {
        root_position.set_start();
    } else if (word == "fen") {
        std::string fen;
        for (int i = 0; i < FEN_WORDS; i++) {
            if (read_word(stream, word) && word == "moves") {
                root_position.set_fen(fen);
                play_moves(stream);
                return;
            }
            if (i > 0) fen += ' ';
            fen += word;
        }
        root_position.set_fen(fen);
    } else {
        return;
    }
    word.clear();
    read_word(stream, word);
    if (word == "moves") play_moves(stream);
}
