#!/usr/bin/env bash
# Time of a "position startpos moves ..." command of 300 plies followed by
# "isready": every move read enumerates the legal moves of the position from
# the generators and makes the one it names. The command is sent many times
# in one session; the session's start-up, measured alone, is subtracted.
# Prints figures only; it passes or fails nothing.
#   bench/position_moves.sh [build directory, default build]
set -euo pipefail
source "$(dirname "$0")/build.sh"
bench_build "${1:-}" torvane
engine="$build/torvane"

plies=300
repeats=1000
moves=""
for _ in $(seq $((plies / 4))); do moves+=" g1f3 g8f6 f3g1 f6g8"; done

session_us() {
  local start end
  start=$(date +%s%N)
  "$engine" >/dev/null
  end=$(date +%s%N)
  echo $(((end - start) / 1000))
}

startup=$(printf 'isready\n' | session_us)
full=$( (for _ in $(seq $repeats); do echo "position startpos moves$moves"; done; echo isready) | session_us)
per_command=$(((full - startup) / repeats))
echo "start-up and isready: ${startup} us"
echo "position with ${plies} plies and isready: ${per_command} us ($((per_command * 1000 / plies)) ns per move)"
