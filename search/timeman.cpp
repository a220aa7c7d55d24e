// Time manager. Budgets are computed in 64-bit arithmetic so that no clock
// value a GUI can send overflows; the deadline itself lives on the wrapping
// 32-bit millisecond clock, where 0 is reserved for "no deadline".
#include "search/timeman.h"

#include <sys/time.h>

#include <algorithm>
#include <limits>

#include "search/search_control.h"
#include "uci/engine_globals.h"

namespace {

constexpr int64_t SAFETY_MARGIN_MS = 3000;
constexpr int64_t DEFAULT_MOVES_TO_GO = 40;
constexpr int64_t MIN_BUDGET_MS = 10;
constexpr int64_t MANY_MOVES_TO_GO = 10;     // above this, with a long clock,
constexpr int64_t LONG_CLOCK_MS = 10000;     // the opponent's clock counts too
constexpr double LAST_MOVE_SHARE = 0.9;
constexpr double SPEND_FACTOR = 1.3;
constexpr double SHORT_CLOCK_SHARE = 0.9;
constexpr double PONDER_FACTOR = 1.3;
constexpr double OVERSPEND_SHARE = 0.7;

constexpr int64_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int64_t INT32_HIGH = std::numeric_limits<int32_t>::max();

int64_t trunc_scaled(int64_t value, double factor) { return static_cast<int64_t>(static_cast<double>(value) * factor); }

int32_t saturate32(int64_t value) { return static_cast<int32_t>(std::clamp(value, INT32_LOW, INT32_HIGH)); }

// A point on the wrapping clock. A budget beyond the clock's half range would
// wrap into the past, so it is held at the longest representable wait; one
// below zero would wrap far into the future, so it is held at now.
int32_t deadline_after(int32_t now, int64_t budget) {
    budget = std::clamp(budget, int64_t{0}, INT32_HIGH);
    int32_t deadline = static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(now) + budget));
    return deadline == 0 ? 1 : deadline;
}

}  // namespace

int32_t time_now_ms() {
    timeval tv;
    gettimeofday(&tv, nullptr);
    int64_t ms = static_cast<int64_t>(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
    return static_cast<int32_t>(static_cast<uint32_t>(ms));
}

int32_t time_deadline_for(SearchLimits& limits, Color side, bool ponder, int32_t now) {
    if (limits.movetime != 0) return deadline_after(now, (ponder ? 2 : 1) * static_cast<int64_t>(limits.movetime));

    int64_t clock_sum = static_cast<int64_t>(limits.btime) + limits.wtime + limits.binc + limits.winc;
    if (clock_sum == 0) return 0;

    int64_t wtime = static_cast<int64_t>(limits.wtime) - SAFETY_MARGIN_MS;
    int64_t btime = static_cast<int64_t>(limits.btime) - SAFETY_MARGIN_MS;
    limits.wtime = saturate32(wtime);
    limits.btime = saturate32(btime);
    if (limits.movestogo == 0) limits.movestogo = DEFAULT_MOVES_TO_GO;
    int64_t m = limits.movestogo;

    bool white = side == WHITE;
    int64_t own = white ? wtime : btime;
    int64_t opp = white ? btime : wtime;
    int64_t own_inc = white ? limits.winc : limits.binc;
    int64_t opp_inc = white ? limits.binc : limits.winc;

    if (m == 1) {
        int64_t budget = trunc_scaled(own, LAST_MOVE_SHARE);
        if (budget <= MIN_BUDGET_MS) budget = MIN_BUDGET_MS;
        (white ? limits.wtime : limits.btime) = saturate32(budget);
        return deadline_after(now, budget);
    }

    int64_t budget;
    if (m > MANY_MOVES_TO_GO && own > LONG_CLOCK_MS) {
        int64_t a = trunc_scaled((own_inc * (m - 1) + own) / m, SPEND_FACTOR);
        // Black's view of white's clock counts one move fewer of increment.
        int64_t opp_moves = white ? m - 1 : m - 2;
        int64_t o = trunc_scaled((opp_inc * opp_moves + opp) / m, SPEND_FACTOR);
        budget = a + (a - o) / 2;
    } else {
        budget = trunc_scaled((own_inc * (m / 2) + own) / m, SHORT_CLOCK_SHARE);
    }
    if (ponder) budget = trunc_scaled(budget, PONDER_FACTOR);
    if (budget > own) budget = trunc_scaled(own, OVERSPEND_SHARE);
    return deadline_after(now, budget < MIN_BUDGET_MS ? MIN_BUDGET_MS : budget);
}

int32_t time_compute_deadline() {
    bool ponder = search_control.ponder.load(std::memory_order_relaxed) != 0;
    return time_deadline_for(search_limits, root_position.side, ponder, time_now_ms());
}
