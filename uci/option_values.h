// The variables the UCI options are bound to. They hold their defaults from
// program start, so every subsystem can read them before the option list exists.
#pragma once

#include <cstdint>

extern int32_t option_hash;             // megabytes of the transposition table
extern bool option_ponder;
extern int32_t option_multipv;
extern int32_t option_multipv_delta;
extern int32_t option_threads;          // -1 until the first thread pool fixes it
extern int32_t option_pawn_hash;        // megabytes per search thread
extern int32_t option_material_hash;    // megabytes per search thread
extern int32_t option_quiescence_hash;  // megabytes per search thread
