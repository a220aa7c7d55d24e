/*
 * Defines the variables behind the UCI options with the values they start from.
 */
#include "uci/option_values.h"

int32_t option_hash = 128;
bool option_ponder = true;
int32_t option_multipv = 1;
int32_t option_multipv_delta = 100;
int32_t option_threads = -1;
int32_t option_pawn_hash = 1;
int32_t option_material_hash = 1;
int32_t option_quiescence_hash = 1;
