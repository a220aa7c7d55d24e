// Evaluation speed on one thread over a fixed set of positions (the
// evaluation fixtures, their perft trees and seeded random games): first
// with tables that already hold every entry, as in a search, then with
// one-slot tables so that every material and pawn entry is recomputed.
// Prints figures only.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "search/search_thread.h"
#include "tests/unit/eval_corpus.h"

namespace {

constexpr int PASSES = 20;

double evaluations_per_second(const std::vector<std::unique_ptr<Position>>& positions, SearchThread& thread,
                              long long& checksum) {
    auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < PASSES; ++pass)
        for (const auto& pos : positions) checksum += evaluate(*pos, thread);
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return double(positions.size()) * PASSES / elapsed.count();
}

}  // namespace

int main() {
    std::vector<std::unique_ptr<Position>> positions;
    for (const std::string& fen : eval_test::corpus_fens()) positions.push_back(eval_test::from_fen(fen));

    SearchThread thread;
    long long checksum = 0;
    for (const auto& pos : positions) checksum += evaluate(*pos, thread);  // fill the tables

    double warm = evaluations_per_second(positions, thread, checksum);
    const SlotCount material = material_table_size, pawn = pawn_table_size;
    material_table_size = pawn_table_size = SlotCount(1);
    double cold = evaluations_per_second(positions, thread, checksum);
    material_table_size = material;
    pawn_table_size = pawn;

    std::printf("positions %zu, %d passes each (checksum %lld)\n", positions.size(), PASSES, checksum);
    std::printf("table hits       %12.0f evaluations/s\n", warm);
    std::printf("entries rebuilt  %12.0f evaluations/s\n", cold);
    return 0;
}
