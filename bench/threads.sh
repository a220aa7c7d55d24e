#!/usr/bin/env bash
# Time to a fixed depth and nodes per second with 1, 2, 4 and 8 search threads
# and with every online processor (the default "Threads"), over a set of
# middlegame positions, each searched after "ucinewgame". Every thread count
# is run several times, the rounds interleaved so that the load of the
# machine falls on all counts alike, and the median of the runs is printed,
# with the speed-up over one thread and the peak resident memory. A figure to
# read, not a test: other work on the machine moves these numbers.
#   bench/threads.sh [build directory, default build] [depth, default 13] [thread counts...]
#   RUNS=n sets the number of runs per thread count (default 3).
set -euo pipefail
source "$(dirname "$0")/build.sh"
source "$(dirname "$0")/engine_session.sh"
bench_build "${1:-}" torvane
depth=${2:-13}
shift $(($# > 2 ? 2 : $#))
counts=("$@")
online=$(getconf _NPROCESSORS_ONLN)
[ "$online" -gt 16 ] && online=16
if [ ${#counts[@]} -eq 0 ]; then
  counts=(1 2 4 8)
  [ "$online" -gt 8 ] && counts+=("$online")
fi
runs=${RUNS:-3}

positions=(
  "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
  "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7"
  "rnbqkb1r/pp3ppp/4pn2/2pp4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 0 5"
  "r2qkb1r/pp2pppp/2n2n2/3p1b2/3P4/2N1PN2/PP3PPP/R1BQKB1R w KQkq - 3 7"
  "r1bqk2r/pp1nbppp/2p1pn2/3p4/2PP4/2N1PN2/PPQ2PPP/R1B1KB1R w KQkq - 2 7"
  "rnbq1rk1/ppp1bppp/4pn2/3p4/2PP4/5NP1/PP2PPBP/RNBQ1RK1 b - - 4 6"
  "r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12"
  "r2q1rk1/1b2bppp/p2ppn2/1p6/3NP3/1BN1B3/PPP2PPP/R2Q1RK1 w - - 0 12"
  "2rq1rk1/pp1bppbp/3p1np1/4n3/3NP3/1BN1BP2/PPPQ2PP/2KR3R w - - 7 12"
  "r4rk1/1ppqbppp/p1np1n2/4p3/2B1P1b1/2NP1N2/PPP1QPPP/R1B2RK1 w - - 6 9"
  "2r2rk1/1bqnbppp/p2ppn2/1p6/3NPP2/P1N1B3/1PP1B1PP/R2Q1R1K w - - 4 14"
  "r3r1k1/pp3pbp/1qp1b1p1/2n5/2P1P3/2N1BP2/PP1Q2PP/2R2RK1 b - - 2 17"
  "r2qr1k1/1p1nbppp/p2pbn2/4p3/4P3/1NN1BP2/PPPQB1PP/2KR3R w - - 5 12"
  "r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N1BP2/PP1QN1PP/R3KB1R w KQ - 1 9"
  "rn1q1rk1/pbp1bppp/1p2pn2/3p4/2PP4/5NP1/PP2PPBP/RNBQ1RK1 w - - 2 8"
  "r2q1rk1/pp1nbppp/2p1pn2/3p1b2/2PP4/1QN1PN2/PP1B1PPP/R3KB1R w KQ - 4 9"
  "3r1rk1/p1q2ppp/1pn1pn2/2bp4/2P5/1P1BPN2/PB1N1PPP/R2Q1RK1 w - - 3 13"
  "r1bq1rk1/4bppp/p1np1n2/1pp1p3/4P3/2PP1N2/PPBN1PPP/R1BQR1K1 w - - 0 10"
  "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
  "2kr3r/pp1q1ppp/2n1pn2/3p4/3P4/2PBPN2/PP3PPP/R2Q1RK1 w - - 0 12"
)

# One engine per run. Prints the total search time and nodes that the status
# line before each "bestmove" reports, and the engine's peak resident memory
# in kilobytes.
run() {
  local threads=$1 log
  log=$(mktemp)
  session_start "$build/torvane" "$log"
  search_each "$threads" "$depth" "${positions[@]/#/fen }" || exit 1
  session_end
  session_figures "$log" | cut -d' ' -f1-3
  rm -f "$log"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2)) }'; }

declare -A times rates memory
for ((r = 1; r <= runs; ++r)); do
  for threads in "${counts[@]}"; do
    read -r ms nodes rss < <(run "$threads")
    times[$threads]+="$ms "
    rates[$threads]+="$(( ms > 0 ? nodes * 1000 / ms : 0 )) "
    memory[$threads]+="$rss "
  done
done

echo "positions ${#positions[@]}  depth $depth  median of $runs runs"
printf "%8s %12s %12s %9s %9s %10s\n" threads "time ms" "nodes/s" speed-up "nps x" "peak MB"
base_ms=0
base_nps=0
for threads in "${counts[@]}"; do
  ms=$(tr ' ' '\n' <<<"${times[$threads]}" | grep . | median)
  nps=$(tr ' ' '\n' <<<"${rates[$threads]}" | grep . | median)
  rss=$(tr ' ' '\n' <<<"${memory[$threads]}" | grep . | median)
  [ "$base_ms" -eq 0 ] && base_ms=$ms && base_nps=$nps
  awk -v t="$threads" -v ms="$ms" -v nps="$nps" -v bm="$base_ms" -v bn="$base_nps" -v rss="$rss" 'BEGIN {
    printf "%8d %12d %12d %8.2fx %8.2fx %10.1f\n", t, ms, nps, (ms > 0 ? bm / ms : 0), (bn > 0 ? nps / bn : 0), rss / 1024 }'
done
