/*
 * Holds the one shared set of search limits, zero until filled.
 */
#include "uci/search_limits.h"

SearchLimits search_limits{};
