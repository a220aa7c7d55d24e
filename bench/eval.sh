#!/usr/bin/env bash
# Evaluation speed, one thread: evaluations per second over a fixed set of
# positions, with the material and pawn entries found in the tables and with
# every entry recomputed. Prints figures only; it passes or fails nothing.
# Usage: bench/eval.sh [build directory, default build]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j8 --target eval_bench >/dev/null
"$build/eval_bench"
