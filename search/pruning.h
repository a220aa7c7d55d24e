// Depth limits of the pruning and reductions that several move loops apply:
// the node searches, the root and the split loops must agree on them, or a
// shared node would treat its moves differently from the same node unshared.
#pragma once

// Futility pruning of quiet moves, up to this depth.
constexpr int FUTILITY_MAX_DEPTH = 5;
// Move-count pruning, up to this depth: a quiet move whose history success
// ratio is below this share of 16384, divided by the depth rounded up to even,
// is skipped.
constexpr int MOVE_COUNT_MAX_DEPTH = 6;
constexpr double MOVE_COUNT_RATIO = 19660.8;
// Late moves are searched unreduced up to this depth.
constexpr int PLAIN_MAX_DEPTH = 2;
// The master shares only nodes deeper than this with the helpers.
constexpr int SPLIT_MIN_DEPTH = 4;
