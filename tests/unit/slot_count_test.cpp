#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "board/slot_count.h"

namespace {

// The table sizes the engine uses (one to 1000 megabytes of the transposition
// table, one to four of the quiescence table) and a few awkward others, with
// keys at the edges and at random: always exactly key mod size.
TEST(SlotCount, SlotIsTheRemainderOfTheDivision) {
    const uint32_t sizes[] = {1,        2,        3,        65532,      65536,      131068,     8388604,
                              65535996, 262144,   4294967295u, 2147483647, 43690,      1000003};
    std::mt19937_64 rng(14);
    for (uint32_t size : sizes) {
        const SlotCount slots(size);
        std::vector<uint64_t> keys = {0, 1, size - 1u, size, uint64_t(size) * 12345 - 1, UINT64_MAX, UINT64_MAX - size};
        for (int i = 0; i < 20000; ++i) keys.push_back(rng());
        for (uint64_t key : keys) ASSERT_EQ(slots.slot(key), key % size) << key << " mod " << size;
    }
}

}  // namespace
