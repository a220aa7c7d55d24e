#include "search/search_control.h"

std::atomic<int32_t> iteration_depth{0};
