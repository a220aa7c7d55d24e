// The limits of the current search as "go" gave them; the time manager
// rewrites some of them when the search starts.
#pragma once

#include <cstdint>

struct SearchLimits {
    int32_t btime;
    int32_t wtime;
    int32_t binc;
    int32_t winc;
    int32_t movestogo;
    bool infinite;
    int32_t movetime;
    int32_t depth;
    int32_t mate;  // read and kept, used by nothing
    uint64_t nodes;
};

extern SearchLimits search_limits;
