// "go" fills search_limits word by word. A number that cannot be read leaves
// its field as it was and fails the stream, so the search starts with what
// was read before it; an unknown word starts no search at all.
#include "uci/go_command.h"

#include <string>

#include "board/output.h"
#include "search/search_control.h"
#include "uci/engine_globals.h"
#include "uci/search_limits.h"

namespace {

template <typename T>
void read_number(std::istringstream& stream, T& field) {
    T value;
    if (stream >> value) field = value;
}

}  // namespace

void search_limits_reset() {
    search_limits = SearchLimits{};
    search_control.ponder.store(0, std::memory_order_relaxed);
}

void engine_go() {
    search_start(root_position, search_limits.infinite, search_limits.depth, search_limits.nodes);
}

bool search_limits_read(std::istringstream& stream) {
    search_limits_reset();
    std::string word;
    while (stream >> word) {
        if (word == "wtime") read_number(stream, search_limits.wtime);
        else if (word == "btime") read_number(stream, search_limits.btime);
        else if (word == "winc") read_number(stream, search_limits.winc);
        else if (word == "binc") read_number(stream, search_limits.binc);
        else if (word == "movestogo") read_number(stream, search_limits.movestogo);
        else if (word == "ponder") search_control.ponder.store(1, std::memory_order_relaxed);
        else if (word == "depth") read_number(stream, search_limits.depth);
        else if (word == "movetime") read_number(stream, search_limits.movetime);
        else if (word == "infinite") search_limits.infinite = true;
        else if (word == "nodes") read_number(stream, search_limits.nodes);
        else if (word == "mate") read_number(stream, search_limits.mate);
        else {
            err_line("Wrong go command: " + word);
            return false;
        }
    }
    return true;
}

void uci_go(std::istringstream& stream) {
    if (search_limits_read(stream)) engine_go();
}
