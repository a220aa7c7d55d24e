// The millisecond clock and the time manager, which turns the limits of "go"
// into one absolute deadline on that clock (0: no deadline).
#pragma once

#include <cstdint>

#include "board/types.h"
#include "uci/search_limits.h"

// Wall-clock milliseconds, wrapping modulo 2^32; only differences matter.
int32_t time_now_ms();

// The deadline for a search of root_position under search_limits and the
// ponder flag; writes back the clock fields it used.
int32_t time_compute_deadline();

// The same rule with its inputs passed in and the clock reading given.
int32_t time_deadline_for(SearchLimits& limits, Color side, bool ponder, int32_t now);
