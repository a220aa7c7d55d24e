#include "search/search_control.h"

SearchControl search_control;
std::atomic<int32_t> iteration_depth{0};
std::atomic<int32_t> seldepth{0};
int32_t reduction_table[2][64][64];
