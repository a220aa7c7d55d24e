// The engine's millisecond clock and the time manager, as the search uses
// them; their definitions live with the time manager.
#pragma once

#include <cstdint>

int32_t time_now_ms();
int32_t time_compute_deadline();
