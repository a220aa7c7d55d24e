// perft FEN|startpos DEPTH [divide]
// Prints the number of leaves of the legal move tree; with "divide", first
// one line per root move with the leaves below it.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "board/position.h"
#include "tests/perft/perft_count.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: perft FEN|startpos DEPTH [divide]\n");
        return 2;
    }
    const std::string fen = argv[1];
    const int depth = std::atoi(argv[2]);
    const bool divide = argc > 3 && std::string(argv[3]) == "divide";

    auto pos = std::make_unique<Position>();
    if (fen == "startpos")
        pos->set_start();
    else
        pos->set_fen(fen);

    uint64_t total = 0;
    if (divide && depth > 0) {
        MoveList list;
        perft_legal_moves(*pos, list);
        for (int i = 0; i < list.count; ++i) {
            pos->move_do(list.moves[i]);
            const uint64_t leaves = perft(*pos, depth - 1);
            pos->move_undo();
            std::printf("%s: %llu\n", move_to_uci(list.moves[i]).c_str(), static_cast<unsigned long long>(leaves));
            total += leaves;
        }
        std::printf("\n");
    } else {
        total = perft(*pos, depth);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    return 0;
}
