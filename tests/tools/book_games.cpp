// book_games SEED > games.pgn
// Writes games from the start position, in SAN, whose positions before each
// move together take every reachable number of the Polyglot random table.
// Each move is the legal move that brings the most numbers not yet taken;
// when none brings any, a move that carries a man nearer to a square its kind
// has not stood on yet, or else a random one. A game ends after the last
// move whose position brought something new.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "tests/support/book_key_numbers.h"
#include "tests/support/legal_moves.h"

namespace {

using namespace book_numbers;

constexpr int MAX_PLIES = 200;  // within the position's state stack
constexpr int MAX_GAMES = 400;

bool taken[COUNT];

int new_numbers(const Position& pos) {
    int n = 0;
    for (int number : numbers_of(pos)) n += !taken[number];
    return n;
}

void take(const Position& pos) {
    for (int number : numbers_of(pos)) taken[number] = true;
}

bool all_taken() {
    for (int number = 0; number < COUNT; number++)
        if (reachable(number) && !taken[number]) return false;
    return true;
}

int distance(Square a, Square b) {
    return std::max(std::abs(square_file(a) - square_file(b)), std::abs(square_rank(a) - square_rank(b)));
}

// Distance from s to the nearest square where this man has not stood yet.
int distance_to_new_square(Piece piece, Square s) {
    int best = 99;
    for (Square t = 0; t < 64; t++) {
        const int number = man_number(piece, t);
        if (reachable(number) && !taken[number]) best = std::min(best, distance(s, t));
    }
    return best;
}

Move choose(Position& pos, const std::vector<Move>& moves, std::mt19937& rng) {
    std::vector<Move> best;
    int best_gain = 0;
    for (Move m : moves) {
        pos.move_do(m);
        const int gain = new_numbers(pos);
        pos.move_undo();
        if (gain > best_gain) best.clear(), best_gain = gain;
        if (gain == best_gain && gain > 0) best.push_back(m);
    }
    if (best.empty() && rng() % 2) {
        for (Move m : moves) {
            const Piece piece = pos.board[move_from(m)];
            if (distance_to_new_square(piece, move_to(m)) < distance_to_new_square(piece, move_from(m)))
                best.push_back(m);
        }
    }
    if (best.empty()) best = moves;
    return best[rng() % best.size()];
}

}  // namespace

int main(int argc, char** argv) {
    std::mt19937 rng(argc > 1 ? std::atoi(argv[1]) : 1);
    static Position pos;
    int games = 0, plies = 0;
    for (int attempt = 0; attempt < MAX_GAMES && !all_taken(); attempt++) {
        pos.set_start();
        std::vector<std::string> sans;
        int kept = 0;
        for (int ply = 0; ply < MAX_PLIES; ply++) {
            const std::vector<Move> moves = legal_moves(pos);
            if (moves.empty()) break;
            if (new_numbers(pos)) kept = ply + 1;
            take(pos);
            const Move m = choose(pos, moves, rng);
            sans.push_back(pos.move_to_san(m));
            pos.move_do(m);
        }
        if (kept == 0) continue;
        games++;
        plies += kept;
        std::string text;
        for (int i = 0; i < kept; i++) {
            if (i % 2 == 0) text += std::to_string(i / 2 + 1) + ". ";
            text += sans[i] + " ";
        }
        std::printf("[Event \"%d\"]\n[Result \"1/2-1/2\"]\n\n%s1/2-1/2\n\n", games, text.c_str());
    }
    int missing = 0;
    for (int number = 0; number < COUNT; number++) missing += reachable(number) && !taken[number];
    std::fprintf(stderr, "%d games, %d plies, %d reachable numbers not taken\n", games, plies, missing);
    return missing ? 1 : 0;
}
