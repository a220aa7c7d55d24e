// A key's slot in a table: the remainder of the 64-bit key divided by the
// table's entry count, found without a 64-bit division. The high half of the
// key times floor((2^64 - 1) / size) is the quotient or one less, so one
// correction step gives the exact remainder.
#pragma once

#include <cstdint>

constexpr uint64_t key_index_reciprocal(uint32_t size) { return size == 0 ? 0 : UINT64_MAX / size; }

inline uint32_t key_index(uint64_t key, uint32_t size, uint64_t reciprocal) {
    const uint64_t quotient = uint64_t((static_cast<unsigned __int128>(key) * reciprocal) >> 64);
    uint64_t remainder = key - quotient * size;
    if (remainder >= size) remainder -= size;
    return uint32_t(remainder);
}
