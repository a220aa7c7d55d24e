#!/usr/bin/env bash
# Searches a fixed set of positions to a fixed depth with one thread, each
# after "ucinewgame", and prints the total node count (a signature that
# changes only when the search changes), the speed and the peak resident
# memory. A figure to read, not a test.
#   bench/search.sh [build directory, default build] [depth, default 11]
set -euo pipefail
source "$(dirname "$0")/build.sh"
source "$(dirname "$0")/engine_session.sh"
bench_build "${1:-}" torvane
depth=${2:-11}

positions=(
  "startpos"
  "startpos moves e2e4 e7e5 g1f3 b8c6 f1b5 a7a6"
  "startpos moves d2d4 g8f6 c2c4 e7e6 b1c3 f8b4"
  "startpos moves e2e4 c7c5 g1f3 d7d6 d2d4 c5d4 f3d4 g8f6 b1c3 a7a6"
  "fen r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1"
  "fen 8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1"
  "fen r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1"
  "fen rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8"
  "fen r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10"
  "fen r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4"
  "fen r1bq1rk1/pp2ppbp/2np1np1/8/3NP3/2N1BP2/PPPQ2PP/R3KB1R w KQ - 3 9"
  "fen rnbqkb1r/pp3ppp/4pn2/2pp4/2PP4/2N2N2/PP2PPPP/R1BQKB1R w KQkq - 0 5"
  "fen r2q1rk1/ppp2ppp/2n1bn2/2b1p3/3pP3/3P1NPP/PPP1NPB1/R1BQ1RK1 b - - 0 9"
  "fen 2rq1rk1/pp1bppbp/3p1np1/4n3/3NP2P/1BN1BP2/PPPQ2P1/2KR3R b - - 0 13"
  "fen r1bqr1k1/pp1n1pbp/2pp1np1/4p3/2PPP3/2N1BP2/PP1QN1PP/R3KB1R w KQ - 2 9"
  "fen 3r1rk1/p4ppp/2p1b3/8/2P1nP2/1P2B3/P3N1PP/R4RK1 w - - 0 19"
  "fen 6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1"
  "fen 8/8/4k3/8/2P5/4K3/8/8 w - - 0 1"
  "fen 8/5k2/8/8/3B4/2K5/4N3/8 w - - 0 1"
  "fen 4k3/8/8/8/8/8/4P3/4K3 w - - 0 1"
  "fen 8/pp3k2/2p5/3p1p2/3P1P2/2P5/PP3K2/8 w - - 0 30"
  "fen 2r3k1/5pp1/p3p2p/1p1rP3/3R4/1P3P2/P4KPP/2R5 w - - 0 28"
  "fen 8/8/1p1k4/p2p4/P2P1K2/1P6/8/8 w - - 0 40"
  "fen r5k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"
  "fen 4r1k1/1q3ppp/p7/1p6/3Q4/1P4P1/P4P1P/4R1K1 w - - 0 25"
  "fen 1k6/1pp5/p7/8/8/7P/5PP1/6K1 w - - 0 35"
  "fen r1b2rk1/2q1bppp/p2p1n2/np2p3/3PP3/2P2N1P/PPB2PP1/RNBQR1K1 w - - 1 12"
  "fen 2kr3r/pp1q1ppp/2n1pn2/3p4/3P4/2PBPN2/PP3PPP/R2Q1RK1 w - - 0 12"
  "fen 8/3k4/8/2KP4/8/8/8/8 w - - 0 1"
  "fen 3k4/8/3K4/3P4/8/8/8/8 w - - 0 1"
)

log=$(mktemp)
trap 'rm -f "$log"' EXIT
session_start "$build/torvane" "$log"
search_each 1 "$depth" "${positions[@]}"
session_end

read -r ms total rss count < <(session_figures "$log")
echo "positions $count/${#positions[@]}  depth $depth"
echo "total nodes $total"
echo "search time $ms ms  nodes per second $(( ms > 0 ? total * 1000 / ms : 0 ))"
awk -v rss="$rss" 'BEGIN { printf "peak resident memory %.1f MB\n", rss / 1024 }'
