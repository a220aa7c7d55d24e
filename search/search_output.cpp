// All search output: the "info multipv" lines, the status line with
// "info currmovenumber" before each root move of a deep iteration, and the
// final status line with "bestmove". Each line is built whole and handed to
// out_line; the output lock makes the "bestmove" line single per search.
#include <pthread.h>

#include <sstream>
#include <string>

#include "board/output.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/tt.h"
#include "uci/option_values.h"

// Iterations up to these depths print no lines of their own.
constexpr int32_t QUIET_MULTIPV_DEPTH = 4;
constexpr int32_t QUIET_CURRMOVE_DEPTH = 9;

int32_t best_move_change_time = 0;
Move ponder_move = 0;

namespace {

pthread_mutex_t output_lock = PTHREAD_MUTEX_INITIALIZER;
// Set until the first search starts, so a "stop" before any search prints nothing.
uint8_t bestmove_printed = 1;

struct Speed {
    int32_t elapsed;
    uint64_t nodes;
    int32_t nps;
};

Speed current_speed() {
    Speed speed;
    speed.elapsed = search_elapsed_ms();
    if (speed.elapsed < 1) speed.elapsed = 1;
    speed.nodes = search_nodes();
    double rate = static_cast<double>(speed.nodes) / (speed.elapsed * 0.001);
    speed.nps = rate >= 2147483647.0 ? INT32_MAX : static_cast<int32_t>(rate);
    search_control.nps.store(speed.nps, std::memory_order_relaxed);
    return speed;
}

void append_score(std::ostringstream& line, int32_t score, bool with_cp_after_mate) {
    if (score > MATE_BOUND) {
        int32_t moves = search_control.root_side == WHITE ? (30001 - score) / 2 : (30002 - score) / 2;
        line << " score mate " << moves;
        if (with_cp_after_mate) line << " cp " << score;
    } else if (score < -MATE_BOUND) {
        line << " score mate " << (-30001 - score) / 2;
        if (with_cp_after_mate) line << " cp " << score;
    } else {
        line << " score cp " << score;
    }
}

std::string status_line(int32_t depth, const Speed& speed) {
    std::ostringstream line;
    line << "info depth " << depth << " seldepth " << seldepth.load(std::memory_order_relaxed) << " time "
         << speed.elapsed << " nodes " << speed.nodes << " nps " << speed.nps << " hashfull "
         << transposition_table.hashfull();
    return line.str();
}

}  // namespace

void init_output_lock() { pthread_mutex_init(&output_lock, nullptr); }

void search_output_reset() {
    pthread_mutex_lock(&output_lock);
    bestmove_printed = 0;
    pthread_mutex_unlock(&output_lock);
}

void print_multipv() {
    if (iteration_depth.load(std::memory_order_relaxed) <= QUIET_MULTIPV_DEPTH) return;
    Speed speed = current_speed();
    int32_t hashfull = transposition_table.hashfull();
    const int32_t lines = multipv_lines();
    for (int32_t i = 0; i < lines && i < root_moves.count; ++i) {
        const RootMove& entry = root_moves.moves[i];
        std::ostringstream line;
        line << "info multipv " << i + 1;
        append_score(line, entry.score, false);
        // A line that fell below the threshold, or failed high, holds a bound,
        // not its score; GUIs read the protocol's bound words.
        if (entry.bound == BOUND_UPPER) line << " upperbound";
        else if (entry.bound == BOUND_LOWER) line << " lowerbound";
        line << " depth " << entry.depth << " time " << entry.time << " nodes " << speed.nodes << " nps "
             << speed.nps << " hashfull " << hashfull << " pv " << move_to_uci(entry.move) << ' ';
        for (int k = 0; k < ROOT_PV_LENGTH && entry.pv[k] != 0; ++k) line << move_to_uci(entry.pv[k]) << ' ';
        out_line(line.str());
    }
    if (root_moves.count > 0 && root_moves.moves[0].pv[0] != 0) ponder_move = root_moves.moves[0].pv[0];
}

void print_currmove() {
    int32_t depth = iteration_depth.load(std::memory_order_relaxed);
    if (depth <= QUIET_CURRMOVE_DEPTH) return;
    Speed speed = current_speed();
    out_line(status_line(depth, speed));
    out_line("info currmovenumber " + std::to_string(root_moves.current + 1) + " currmove " +
             move_to_uci(root_moves.moves[root_moves.current].move));
}

void print_bestmove() {
    pthread_mutex_lock(&output_lock);
    if (bestmove_printed) {
        pthread_mutex_unlock(&output_lock);
        return;
    }
    Speed speed = current_speed();
    out_line(status_line(iteration_depth.load(std::memory_order_relaxed) - 1, speed));
    std::string line = "bestmove ";
    if (root_moves.count < 1) {
        line += "0000";
    } else {
        const RootMove& best = root_moves.moves[0];
        line += move_to_uci(best.move);
        // The reply named is the second move of the very line the best move
        // starts, and only once a line has been reported in this search.
        if (ponder_enabled() && ponder_move != 0 && best.pv[0] != 0) line += " ponder " + move_to_uci(best.pv[0]);
    }
    out_line(line);
    bestmove_printed = 1;
    pthread_mutex_unlock(&output_lock);
}

void print_debug_multipv() {
    for (int32_t i = 0; i < root_moves.count; ++i) {
        const RootMove& entry = root_moves.moves[i];
        std::ostringstream line;
        line << "info debug multipv " << i + 1;
        append_score(line, entry.score, true);
        line << " depth " << entry.depth << " pv " << move_to_uci(entry.move);
        if (entry.bound == BOUND_LOWER) line << " flag alpha";
        else if (entry.bound == BOUND_UPPER) line << " flag beta";
        else if (entry.bound == BOUND_EXACT) line << " flag exact";
        out_line(line.str());
    }
}
