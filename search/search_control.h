// Search control shared by the command thread and the search threads.
#pragma once

#include <atomic>
#include <cstdint>

// The iteration the search is on; read by the check-sequence test.
extern std::atomic<int32_t> iteration_depth;
