#!/usr/bin/env bash
# Perft speed, one thread: leaves per second for the start position at depth 5
# and Kiwipete at depth 4, counted straight from the generators and through the
# search's move selector. Every leaf is made and unmade, consistency check
# included. Prints figures only; it passes or fails nothing.
#   bench/perft.sh [build directory, default build]
set -euo pipefail
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" perft
perft="$build/perft"

run() {
  local name=$1 fen=$2 depth=$3 mode=$4
  local start end leaves ms
  start=$(date +%s%N)
  if [ "$mode" = generators ]; then
    leaves=$("$perft" "$fen" "$depth" generators)
  else
    leaves=$("$perft" "$fen" "$depth")
  fi
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  [ "$ms" -gt 0 ] || ms=1
  printf '%-10s %-10s depth %d  %10d leaves  %6d ms  %10d leaves/s\n' \
    "$name" "$mode" "$depth" "$leaves" "$ms" $(( leaves * 1000 / ms ))
}

for mode in generators selector; do
  run startpos startpos 5 "$mode"
  run kiwipete "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -" 4 "$mode"
done
