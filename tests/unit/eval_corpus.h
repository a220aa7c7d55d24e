// A corpus of a few thousand positions for the evaluation's property tests:
// the fixture positions, every node of their perft trees to depth 2, and
// seeded random games from the start and from each fixture.
#pragma once

#include <fstream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "board/movegen.h"
#include "tests/unit/eval_test_helpers.h"

namespace eval_test {

inline std::vector<std::string> fixture_fens() {
    std::vector<std::string> fens;
    std::ifstream in(std::string(TORVANE_FIXTURES) + "/eval_positions.fen");
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') fens.push_back(line);
    return fens;
}

namespace detail {

inline void walk_tree(Position& pos, int depth, std::set<std::string>& out) {
    out.insert(fen_of(pos));
    if (depth == 0) return;
    MoveList list;
    legal_moves(pos, list);
    for (int i = 0; i < list.count; ++i) {
        pos.move_do(list.moves[i]);
        walk_tree(pos, depth - 1, out);
        pos.move_undo();
    }
}

inline void random_game(Position& pos, int plies, std::mt19937& rng, std::set<std::string>& out) {
    MoveList list;
    for (int i = 0; i < plies; ++i) {
        out.insert(fen_of(pos));
        legal_moves(pos, list);
        if (list.count == 0) return;
        pos.move_do(list.moves[rng() % list.count]);
    }
    out.insert(fen_of(pos));
}

}  // namespace detail

constexpr int TREE_ROOTS = 6;       // the first fixture lines are the usual perft roots
constexpr int START_GAMES = 20;
constexpr int START_GAME_PLIES = 180;  // stays below the 200-state stack
constexpr int FIXTURE_GAME_PLIES = 40;

inline const std::vector<std::string>& corpus_fens() {
    static const std::vector<std::string> corpus = [] {
        std::set<std::string> fens;
        const std::vector<std::string> fixtures = fixture_fens();
        std::mt19937 rng(20240601);
        auto pos = std::make_unique<Position>();
        for (size_t i = 0; i < fixtures.size(); ++i) {
            pos->set_fen(fixtures[i]);
            if (int(i) < TREE_ROOTS) detail::walk_tree(*pos, 2, fens);
            pos->set_fen(fixtures[i]);
            detail::random_game(*pos, FIXTURE_GAME_PLIES, rng, fens);
        }
        for (int g = 0; g < START_GAMES; ++g) {
            pos->set_start();
            detail::random_game(*pos, START_GAME_PLIES, rng, fens);
        }
        return std::vector<std::string>(fens.begin(), fens.end());
    }();
    return corpus;
}

}  // namespace eval_test
