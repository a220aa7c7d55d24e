// The random numbers of the published Polyglot opening-book key.
#pragma once

#include <cstdint>

constexpr int POLYGLOT_RANDOM_COUNT = 781;
constexpr int POLYGLOT_CASTLE_OFFSET = 768;     // white short, white long, black short, black long
constexpr int POLYGLOT_EP_FILE_OFFSET = 772;    // files a..h
constexpr int POLYGLOT_WHITE_TO_MOVE = 780;

extern const uint64_t polyglot_random64[POLYGLOT_RANDOM_COUNT];
