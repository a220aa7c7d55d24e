// A table's entry count together with what finds a key's slot in it: the
// remainder of the 64-bit key divided by the count, without a 64-bit
// division. The high half of the key times floor((2^64 - 1) / count) is the
// quotient or one less, so one correction step gives the exact remainder.
// The reciprocal is computed whenever a count is, so the two always agree.
#pragma once

#include <cstdint>

class SlotCount {
public:
    constexpr SlotCount() = default;
    constexpr explicit SlotCount(uint32_t count) : count_(count), reciprocal_(count == 0 ? 0 : UINT64_MAX / count) {}

    constexpr uint32_t count() const { return count_; }

    // key mod count; the empty count (0) has no slots to ask for.
    uint32_t slot(uint64_t key) const {
        const uint64_t quotient = uint64_t((static_cast<unsigned __int128>(key) * reciprocal_) >> 64);
        uint64_t remainder = key - quotient * count_;
        if (remainder >= count_) remainder -= count_;
        return uint32_t(remainder);
    }

private:
    uint32_t count_ = 0;
    uint64_t reciprocal_ = 0;
};
