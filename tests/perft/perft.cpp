// perft FEN|startpos DEPTH [divide] [generators|qscheck]
// Prints the number of leaves of the legal move tree, counted through the
// search's move selector; with "divide", first one line per root move with the
// leaves below it. "generators" counts straight from the generators and the
// legality test instead. "qscheck" walks the tree and checks the quiescence
// selector at every node, printing the nodes checked and the mismatches.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "search/history.h"
#include "search/move_selector.h"
#include "search/search_thread.h"
#include "tests/perft/perft_count.h"
#include "tests/perft/perft_selector.h"
#include "tests/support/legal_moves.h"

namespace {

enum class Mode { SELECTOR, GENERATORS, QSCHECK };

uint64_t count(SearchThread& thread, int depth, Mode mode) {
    return mode == Mode::GENERATORS ? perft(thread, depth) : selector_perft(thread, depth);
}

int quiescence_check(SearchThread& thread, int depth) {
    QuiescenceWalk walk;
    std::vector<Move> path;
    quiescence_selector_walk(thread, depth, walk, path);
    std::printf("%llu nodes, %llu mismatches\n", static_cast<unsigned long long>(walk.nodes),
                static_cast<unsigned long long>(walk.mismatches));
    if (walk.mismatches == 0) return 0;
    std::string line = "first mismatch after:";
    for (const Move m : walk.first_mismatch) {
        line += ' ';
        line += move_to_uci(m);
    }
    std::printf("%s\n", line.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: perft FEN|startpos DEPTH [divide] [generators|qscheck]\n");
        return 2;
    }
    const std::string fen = argv[1];
    const int depth = std::atoi(argv[2]);
    bool divide = false;
    Mode mode = Mode::SELECTOR;
    for (int i = 3; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "divide") divide = true;
        else if (word == "generators") mode = Mode::GENERATORS;
        else if (word == "qscheck") mode = Mode::QSCHECK;
    }

    init_selector_stages();
    history_clear();
    auto thread = std::make_unique<SearchThread>();
    if (fen == "startpos")
        thread->set_start();
    else
        thread->set_fen(fen);

    if (mode == Mode::QSCHECK) return quiescence_check(*thread, depth);

    uint64_t total = 0;
    if (divide && depth > 0) {
        const std::vector<Move> moves =
            mode == Mode::GENERATORS ? legal_moves(*thread) : selector_legal_moves(*thread);
        for (const Move m : moves) {
            thread->move_do(m);
            const uint64_t leaves = count(*thread, depth - 1, mode);
            thread->move_undo();
            std::printf("%s: %llu\n", move_to_uci(m).c_str(), static_cast<unsigned long long>(leaves));
            total += leaves;
        }
        std::printf("\n");
    } else {
        total = count(*thread, depth, mode);
    }
    std::printf("%llu\n", static_cast<unsigned long long>(total));
    return 0;
}
