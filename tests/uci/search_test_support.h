// Shared pieces of the black-box search tests: the grammar of the search
// output, and an engine started with the thread count the run asks for
// (TORVANE_TEST_THREADS, default 1; the sanitizer run uses 4).
#pragma once

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace search_test {

inline const std::string MOVE = "[a-h][1-8][a-h][1-8][nbrq]?";

inline const std::regex MULTIPV_LINE("^info multipv [1-9][0-9]* score (cp -?[0-9]+|mate -?[1-9][0-9]*)"
                                     "( upperbound| lowerbound)? depth [0-9]+ "
                                     "time [1-9][0-9]* nodes [0-9]+ nps [0-9]+ hashfull [0-9]+ pv (" +
                                     MOVE + " )+$");
inline const std::regex STATUS_LINE(
    "^info depth -?[0-9]+ seldepth [0-9]+ time [1-9][0-9]* nodes [0-9]+ nps [0-9]+ hashfull [0-9]+$");
inline const std::regex CURRMOVE_LINE("^info currmovenumber [1-9][0-9]* currmove " + MOVE + "$");
inline const std::regex BESTMOVE_LINE("^bestmove (" + MOVE + "|0000)( ponder " + MOVE + ")?$");

inline int test_threads() {
    const char* text = std::getenv("TORVANE_TEST_THREADS");
    int threads = text ? std::atoi(text) : 1;
    return threads >= 1 && threads <= 16 ? threads : 1;
}

inline bool starts_with(const std::string& line, const std::string& prefix) {
    return line.compare(0, prefix.size(), prefix) == 0;
}

// An engine past its banner and "isready", with the run's thread count.
struct Engine {
    EngineProcess process;
    explicit Engine(int threads = test_threads()) {
        process.send("setoption name Threads value " + std::to_string(threads));
        sync();
    }
    void send(const std::string& line) { process.send(line); }
    // Sends "isready" and returns every line before "readyok" (empty on a timeout).
    std::vector<std::string> sync(int timeout_ms = 20000) {
        std::vector<std::string> lines;
        process.send("isready");
        if (!process.wait_for("readyok", timeout_ms, &lines)) return {"<no readyok>"};
        lines.pop_back();
        return lines;
    }
    // Lines up to and including the next "bestmove"; empty on a timeout.
    std::vector<std::string> until_bestmove(int timeout_ms = 60000) {
        std::vector<std::string> lines;
        if (!process.wait_for("bestmove", timeout_ms, &lines)) return {};
        return lines;
    }
    int quit() {
        process.send("quit");
        return process.wait_exit(20000);
    }
};

inline int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
    int count = 0;
    for (const auto& line : lines) count += starts_with(line, prefix);
    return count;
}

// The line with its clock readings blanked: what a one-thread search repeats exactly.
inline std::string mask_clock(const std::string& line) {
    static const std::regex clock_words(" (time|nps) [0-9]+");
    return std::regex_replace(line, clock_words, " $1 _");
}

// The two words after "bestmove" and "ponder" ("" when absent).
inline std::pair<std::string, std::string> best_and_ponder(const std::string& line) {
    std::smatch match;
    static const std::regex words("^bestmove (\\S+)(?: ponder (\\S+))?$");
    if (!std::regex_match(line, match, words)) return {"", ""};
    return {match[1].str(), match[2].matched ? match[2].str() : ""};
}

}  // namespace search_test
