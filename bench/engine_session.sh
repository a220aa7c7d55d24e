# Sourced by the benchmark scripts that drive the engine over UCI: one engine
# process as a coprocess under /usr/bin/time, commands sent one per line,
# every line it writes appended to a log, and the peak resident memory added
# to the log when it ends.
#   session_start ENGINE LOG   starts the engine, logging to LOG
#   send COMMAND               writes one command line
#   wait_for PREFIX            reads until a line starting with PREFIX; fails at the end of output
#   session_end                sends "quit" and waits for the engine to end
#   search_each THREADS DEPTH POSITION...
#                              one search of each position ("startpos ...",
#                              "fen ...") to DEPTH on THREADS threads, each
#                              after "ucinewgame"; fails when the engine ends early
#   session_figures LOG        prints "milliseconds nodes peak_kb searches" of the searches in LOG

session_start() {
  session_log=$2
  coproc ENGINE { /usr/bin/time -f "maxrss_kb %M" "$1" 2>&1; }
  # Bash forgets a coprocess's pid and pipes once it has ended, so the last
  # lines are read through copies.
  session_pid=$ENGINE_PID
  exec {session_from}<&"${ENGINE[0]}" {session_to}>&"${ENGINE[1]}"
}

send() { echo "$1" >&"$session_to"; }

wait_for() {
  local line
  while IFS= read -r line <&"$session_from"; do
    echo "$line" >>"$session_log"
    [[ $line == "$1"* ]] && return 0
  done
  return 1
}

session_end() {
  send "quit"
  wait_for "maxrss_kb" || true
  wait "$session_pid" 2>/dev/null || true
  exec {session_from}<&- {session_to}>&-
}

# Each search is waited for before the next command, since "ucinewgame" and
# "go" end a running search.
search_each() {
  local threads=$1 depth=$2 p
  shift 2
  send "setoption name Threads value $threads"
  for p in "$@"; do
    send "ucinewgame"
    send "position $p"
    send "go depth $depth"
    wait_for "bestmove" || { echo "engine ended early" >&2; cat "$session_log" >&2; return 1; }
  done
}

# The status line just before each "bestmove" carries the search's figures.
session_figures() {
  awk '
    /^info depth / { for (i = 1; i < NF; ++i) { if ($i == "nodes") nodes = $(i + 1); if ($i == "time") t = $(i + 1) } }
    /^bestmove/ { total += nodes; ms += t; count++ }
    /^maxrss_kb/ { rss = $2 }
    END { printf "%d %d %d %d\n", ms, total, rss, count }' "$1"
}
