/*
 * Runs a file of positions through the search or the static evaluation and logs the results. Both
 * commands end any running search, take the file name from the command stream and handle the input
 * line by line. For each position standard output is switched to the log, then back to the screen
 * for the running count. Positions are set up in the global root_position, which keeps the last
 * one afterwards; the search test also overwrites the global search_limits.
 */
#include "uci/epd_test.h"

#include <sys/time.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <vector>

#include "board/output.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/search_thread.h"
#include "search/threads.h"
#include "search/tt.h"
#include "uci/engine_globals.h"
#include "uci/engine_stop.h"
#include "uci/go_command.h"
#include "uci/search_limits.h"

namespace {

// Lines shorter than this hold no position and are skipped uncounted.
constexpr size_t MIN_LINE_LENGTH = 10;
constexpr size_t UNSOLVED_REPLACED_LENGTH = 7;
const std::string UNSOLVED_SUFFIX = "_un.epd";

// The seconds are widened to 64 bits before the multiplication, so the product cannot overflow
// where time_t is narrower. 2 s and 345678 us give 2345.
uint64_t wall_clock_ms() {
    timeval now;
    gettimeofday(&now, nullptr);
    return static_cast<uint64_t>(now.tv_sec) * 1000 + static_cast<uint64_t>(now.tv_usec) / 1000;
}

// The FEN of an EPD line: its first four words joined by single blanks.
std::string epd_fen(std::istream& words) {
    std::string fen, word;
    for (int i = 0; i < 4; ++i) {
        // At the end of the stream the extraction leaves the string untouched, so without this a
        // short line would repeat its last word.
        word.clear();
        words >> word;
        if (i > 0) fen += ' ';
        fen += word;
    }
    return fen;
}

bool open_input(std::ifstream& file, const std::string& name) {
    file.open(name);
    if (!file.is_open()) err_line("Error: can not open file " + name + "!");
    return file.is_open();
}

// An existing file of that name is emptied, so each run starts a fresh log.
bool create_output(std::ofstream& file, const std::string& name) {
    file.open(name, std::ios::out | std::ios::trunc);
    if (!file.is_open()) err_line("Error: can not open file " + name + "!");
    return file.is_open();
}

}  // namespace

std::string epd_unsolved_name(const std::string& name) {
    size_t dot = name.find('.');
    if (dot == std::string::npos) return name + UNSOLVED_SUFFIX;
    std::string result = name;
    // replace stops at the end of the string, so a tail shorter than seven characters is allowed:
    // "suite.epd" has its dot at 5 with four characters from there, and becomes "suite_un.epd".
    return result.replace(dot, UNSOLVED_REPLACED_LENGTH, UNSOLVED_SUFFIX);
}

// Searches with search_limits as they stand, so the caller sets them first. True when the first
// entry of root_moves, written in SAN, equals one of the words listed after "bm".
bool epd_test_position(const std::string& line) {
    std::istringstream words(line);
    std::string fen = epd_fen(words);
    std::string word;
    bool has_best_moves = false;
    // Stops right behind the "bm" word, so that the comparison loop below goes on with the first
    // best move.
    while (words >> word)
        if (word.find("bm") != std::string::npos) {
            has_best_moves = true;
            break;
        }

    root_position.set_fen(fen);
    out_line(line);
    // Emptied before the search starts, so entries stored for one position cannot affect the
    // result of the next.
    transposition_table.clear();
    engine_go();
    // The search runs on other threads; root_moves may be read only once it has ended.
    search_wait();

    // Mate or stalemate leaves no move to write; no best moves, nothing to match.
    if (root_moves.size() == 0 || !has_best_moves) return false;
    std::string san = root_position.move_to_san(root_moves.at(0)->move);

    // The best-move list ends at the word with ";", or at the end of the line.
    while (words >> word) {
        size_t semicolon = word.find(';');
        // Without a semicolon the whole word is compared; "Nf3;" is cut at 3 to "Nf3". The match
        // is exact, so the file must spell a move just as move_to_san does.
        if (word.substr(0, semicolon) == san) return true;
        if (semicolon != std::string::npos) return false;
    }
    return false;
}

void epd_test(std::istream& stream) {
    engine_stop();  // neither command runs beside a search
    std::string name;
    stream >> name;
    out_line("\n" + name);

    std::ifstream input;
    std::ofstream log, unsolved;
    // The input is opened first, so a wrong name creates or empties no output file.
    if (!open_input(input, name)) return;
    if (!create_output(log, name + "_s.log")) return;
    if (!create_output(unsolved, epd_unsolved_name(name))) return;

    // Drops the limits and ponder flag of an earlier "go", which would otherwise still apply to
    // every position.
    search_limits_reset();
    int32_t movetime = 0;
    if (stream >> movetime) search_limits.movetime = movetime;

    int32_t count = 0;
    int32_t solved = 0;
    // Counted in milliseconds from 1. One position solved at 1200 and one unsolved with movetime
    // at 5000 give 6201, shown as 6.201.
    uint64_t total_time = 1;
    std::string line;
    while (std::getline(input, line)) {
        if (line.size() < MIN_LINE_LENGTH) continue;
        ++count;
        // The previous buffer is kept to be put back below. Every path must reach that second
        // call, or later output would go to a log whose buffer dies with this function.
        std::streambuf* screen = out_redirect(log.rdbuf());
        bool is_solved = epd_test_position(line);
        if (is_solved) {
            total_time += static_cast<uint64_t>(best_move_change_time);
            out_line("result solved time " + std::to_string(best_move_change_time));
        } else {
            total_time += static_cast<uint64_t>(search_limits.movetime);
            out_line("result unsolved time " + std::to_string(search_limits.movetime));
        }
        out_redirect(screen);
        // Unsolved lines are copied unchanged, so their file can itself be given to "epdtest"; the
        // flush keeps them if the run is cut short.
        if (is_solved)
            ++solved;
        else
            unsolved << line << '\n' << std::flush;
        std::ostringstream progress;
        // The carriage return rewrites the same screen line, and the trailing blanks cover what a
        // longer earlier text left behind.
        progress << '\r' << solved << '/' << count << ' ' << total_time * 0.001 << "    ";
        out_text(progress.str());
    }
    out_line("");
    log << "fullresult " << solved << '/' << count << ' ' << total_time * 0.001 << '\n';
}

void eval_test_position(const std::string& line) { eval_test_position_repeat(line, 1); }

// Evaluates on the calling thread but passes threads[0], so the thread pool must exist and should
// not be searching, which eval_test arranges through engine_stop. Only the last score is printed.
void eval_test_position_repeat(const std::string& line, int repeat) {
    std::istringstream words(line);
    root_position.set_fen(epd_fen(words));
    int score = 0;
    for (int i = 0; i < repeat; ++i) score = evaluate(root_position, *threads[0]);
    out_line(line + " e: " + std::to_string(score));
}

void eval_test(std::istream& stream) {
    engine_stop();  // neither command runs beside a search
    std::string name;
    stream >> name;
    out_line("\n" + name);

    std::ifstream input;
    std::ofstream log;
    if (!open_input(input, name)) return;
    if (!create_output(log, name + "_e.log")) return;

    uint64_t start = wall_clock_ms();
    int32_t count = 0;
    std::string line;
    while (std::getline(input, line)) {
        if (line.size() < MIN_LINE_LENGTH) continue;
        ++count;
        std::streambuf* screen = out_redirect(log.rdbuf());
        eval_test_position(line);
        out_redirect(screen);
        out_text("\rposition: " + std::to_string(count));
    }
    // The added 1 keeps the divisor above zero when the run takes less than a millisecond. 500
    // positions in 249 ms give 250 and a speed of 2000.
    uint64_t elapsed = wall_clock_ms() - start + 1;
    int32_t speed = static_cast<int32_t>(count / (elapsed * 0.001));
    std::string summary = "time: " + std::to_string(elapsed) + " nps " + std::to_string(speed);
    out_line("\n" + summary);
    log << '\n' << summary << '\n';
}
