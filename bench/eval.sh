#!/usr/bin/env bash
# Evaluation speed, one thread: evaluations per second over a fixed set of
# positions, with the material and pawn entries found in the tables and with
# every entry recomputed. Prints figures only; it passes or fails nothing.
#   bench/eval.sh [build directory, default build]
set -euo pipefail
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" eval_bench
"$build/eval_bench"
