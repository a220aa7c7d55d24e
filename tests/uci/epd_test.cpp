// "epdtest" and "evaltest" driven through the real engine, each run in a
// directory of its own so the files the commands write stay out of the tree.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/engine_process.h"

namespace fs = std::filesystem;

namespace {

constexpr int SCRIPT_TIMEOUT_MS = 60000;

struct TempDir {
    fs::path path;
    TempDir() {
        char pattern[] = "/tmp/torvane-epd-XXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) names.insert(entry.path().filename().string());
        return names;
    }
};

std::vector<std::string> read_lines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// The lines of a fixture that the commands handle: ten characters or more.
std::vector<std::string> position_lines(const fs::path& file) {
    std::vector<std::string> lines;
    for (const std::string& line : read_lines(file))
        if (line.size() >= 10) lines.push_back(line);
    return lines;
}

void copy_fixture(const std::string& fixture, const fs::path& target) {
    fs::copy_file(fs::path(TORVANE_FIXTURES) / fixture, target);
}

// Milliseconds shown as seconds, the way the engine's streams write a double.
std::string seconds(unsigned long long milliseconds) {
    std::ostringstream text;
    text << milliseconds * 0.001;
    return text.str();
}

bool starts_with(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// The progress of a command: the pieces of the one output line that holds
// carriage returns, each piece without its "\r".
std::vector<std::string> progress_of(const std::vector<std::string>& out) {
    std::vector<std::string> pieces;
    for (const std::string& line : out) {
        if (line.find('\r') == std::string::npos) continue;
        std::stringstream stream(line);
        std::string piece;
        while (std::getline(stream, piece, '\r'))
            if (!piece.empty()) pieces.push_back(piece);
    }
    return pieces;
}

// A line "info multipv 1": its time and the first move of its line.
struct BestLine {
    long long time;
    std::string move;
};

// One searched position as its log shows it.
struct LoggedPosition {
    std::string line;
    bool searched = false;  // a "bestmove" line precedes the result
    bool solved = false;
    long long time = -1;
    std::vector<BestLine> best_lines;
};

BestLine best_line(const std::string& line) {
    BestLine best{-1, ""};
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
        if (word == "time") words >> best.time;
        if (word == "pv") words >> best.move;
    }
    return best;
}

// The time written for a solved position is when the best move last changed:
// after the last search line that shows another move first, and no later
// than the first line of the final run that shows the move found. Lines show
// a time of 0 as 1.
void expect_time_of_last_best_move_change(const LoggedPosition& logged) {
    const std::vector<BestLine>& lines = logged.best_lines;
    if (!logged.solved || lines.empty()) return;
    size_t first_of_run = lines.size() - 1;
    while (first_of_run > 0 && lines[first_of_run - 1].move == lines.back().move) --first_of_run;
    EXPECT_LE(logged.time, lines[first_of_run].time) << logged.line;
    if (first_of_run > 0) {
        const long long before = lines[first_of_run - 1].time;
        EXPECT_GE(logged.time, before == 1 ? 0 : before) << logged.line;
    }
}

// Splits an "epdtest" log into its positions and returns the final line.
std::string parse_epd_log(const std::vector<std::string>& log, const std::vector<std::string>& positions,
                          std::vector<LoggedPosition>& logged) {
    size_t next = 0;
    for (const std::string& line : log) {
        if (next < positions.size() && line == positions[next]) {
            logged.emplace_back().line = line;
            ++next;
        } else if (starts_with(line, "info multipv 1 ") && !logged.empty()) {
            logged.back().best_lines.push_back(best_line(line));
        } else if (starts_with(line, "bestmove ") && !logged.empty()) {
            logged.back().searched = true;
        } else if (starts_with(line, "result solved time ") && !logged.empty()) {
            logged.back().solved = true;
            logged.back().time = std::stoll(line.substr(19));
        } else if (starts_with(line, "result unsolved time ") && !logged.empty()) {
            logged.back().time = std::stoll(line.substr(21));
        } else if (starts_with(line, "fullresult ")) {
            return line;
        }
    }
    return "";
}

TEST(EpdTest, SolvesEveryMateAndLeavesTheUnsolvedFileEmpty) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    copy_fixture("epd_mates.epd", dir.path / "mates.epd");
    // The fixture's last line has no line break; a short line in it is skipped.
    const std::vector<std::string> positions = position_lines(dir.path / "mates.epd");
    ASSERT_EQ(positions.size(), 6u);

    ScriptResult result = run_engine_script({"epdtest mates.epd 300", "quit"}, SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(dir.files(), (std::set<std::string>{"mates.epd", "mates.epd_s.log", "mates_un.epd"}));
    EXPECT_EQ(fs::file_size(dir.path / "mates_un.epd"), 0u);

    std::vector<LoggedPosition> logged;
    std::string full = parse_epd_log(read_lines(dir.path / "mates.epd_s.log"), positions, logged);
    ASSERT_EQ(logged.size(), positions.size());
    unsigned long long total = 1;
    std::vector<std::string> expected_progress;
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_TRUE(logged[i].searched) << logged[i].line;
        EXPECT_TRUE(logged[i].solved) << logged[i].line;
        EXPECT_GE(logged[i].time, 0) << logged[i].line;
        expect_time_of_last_best_move_change(logged[i]);
        total += static_cast<unsigned long long>(logged[i].time);
        expected_progress.push_back(std::to_string(i + 1) + "/" + std::to_string(i + 1) + " " + seconds(total) +
                                    "    ");
    }
    EXPECT_EQ(full, "fullresult 6/6 " + seconds(total));

    // The screen shows the name, then only the progress: the search output
    // went into the log.
    const std::vector<std::string>& out = result.out;
    auto name = std::find(out.begin(), out.end(), "mates.epd");
    ASSERT_NE(name, out.end());
    EXPECT_EQ(*(name - 1), "");
    EXPECT_EQ(progress_of(out), expected_progress);
    for (const std::string& line : out) {
        EXPECT_FALSE(starts_with(line, "bestmove")) << line;
        EXPECT_FALSE(starts_with(line, "info depth")) << line;
    }
}

TEST(EpdTest, PositionsNotSolvedLandInTheUnsolvedFile) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // A name without "." gets "_un.epd" appended for the unsolved file.
    copy_fixture("epd_unsolved.epd", dir.path / "suite");
    const std::vector<std::string> positions = position_lines(dir.path / "suite");
    ASSERT_EQ(positions.size(), 6u);
    ASSERT_GT(positions[2].size(), 1000u);

    ScriptResult result = run_engine_script({"epdtest suite 200", "quit"}, SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.files(), (std::set<std::string>{"suite", "suite_s.log", "suite_un.epd"}));

    // Solved only by the second move of "bm Kf2 Ra8#;", on the long line. Not
    // solved: a wrong move, the mate written without "#", no "bm", a list
    // without ";", and a mated side with no move at all.
    const std::vector<bool> solved = {false, false, true, false, false, false};
    std::vector<std::string> expected_unsolved;
    for (size_t i = 0; i < positions.size(); ++i)
        if (!solved[i]) expected_unsolved.push_back(positions[i]);
    EXPECT_EQ(read_lines(dir.path / "suite_un.epd"), expected_unsolved);

    std::vector<LoggedPosition> logged;
    std::string full = parse_epd_log(read_lines(dir.path / "suite_s.log"), positions, logged);
    ASSERT_EQ(logged.size(), positions.size());
    unsigned long long total = 1;
    for (size_t i = 0; i < logged.size(); ++i) {
        EXPECT_EQ(logged[i].solved, solved[i]) << logged[i].line;
        if (!solved[i]) { EXPECT_EQ(logged[i].time, 200) << logged[i].line; }
        expect_time_of_last_best_move_change(logged[i]);
        total += static_cast<unsigned long long>(logged[i].time);
    }
    EXPECT_EQ(full, "fullresult 1/6 " + seconds(total));
}

// Qxh7+ is found in iteration 5, after lines that show other moves first, so
// the log brackets the time of the change from both sides.
TEST(EpdTest, SolvingTimeIsWhenTheBestMoveLastChanged) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string position =
        "r2rb1k1/pp1q1p1p/2n1p1p1/2bp4/5P2/PP1BPR1Q/1BPN2PP/R5K1 w - - bm Qxh7+; id \"mate in 4, found late\";";
    std::ofstream(dir.path / "late.epd") << position << '\n';

    ScriptResult result = run_engine_script({"setoption name Threads value 1", "epdtest late.epd 300", "quit"},
                                            SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<LoggedPosition> logged;
    parse_epd_log(read_lines(dir.path / "late.epd_s.log"), {position}, logged);
    ASSERT_EQ(logged.size(), 1u);
    ASSERT_TRUE(logged[0].solved);
    const std::vector<BestLine>& lines = logged[0].best_lines;
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().move, "h3h7");
    EXPECT_NE(lines.front().move, "h3h7");
    EXPECT_GT(lines.back().time, lines.front().time);
    expect_time_of_last_best_move_change(logged[0]);
}

TEST(EpdTest, FilesThatCannotBeOpenedEndTheCommandOnly) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::ofstream(dir.path / "x.epd") << "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n";
    fs::create_directory(dir.path / "x.epd_s.log");  // the log cannot be created
    fs::create_directory(dir.path / "y_un.epd");     // nor can this unsolved file
    std::ofstream(dir.path / "y.epd") << "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;\n";

    ScriptResult result = run_engine_script(
        {"epdtest missing.epd 100", "evaltest missing.epd", "epdtest x.epd 100", "epdtest y.epd 100", "isready",
         "quit"},
        SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "Error: can not open file missing.epd!\n"
              "Error: can not open file missing.epd!\n"
              "Error: can not open file x.epd_s.log!\n"
              "Error: can not open file y_un.epd!\n");
    EXPECT_EQ(result.out.back(), "readyok");
    // The log of y.epd was created before its unsolved file failed, and stays.
    EXPECT_EQ(dir.files(), (std::set<std::string>{"x.epd", "x.epd_s.log", "y.epd", "y.epd_s.log", "y_un.epd"}));
    EXPECT_EQ(fs::file_size(dir.path / "y.epd_s.log"), 0u);
}

TEST(EpdTest, RunningSearchIsStoppedBeforeEitherCommand) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const std::string position = "6k1/5ppp/8/8/8/8/8/R5K1 w - - bm Ra8#;";
    std::ofstream(dir.path / "one.epd") << position << '\n';

    ScriptResult result = run_engine_script({"position startpos", "go infinite", "epdtest one.epd 100",
                                             "go infinite", "evaltest one.epd", "quit"},
                                            SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    // Each infinite search ends with its "bestmove" on the screen before the
    // command names its file.
    std::vector<std::string> marks;
    for (const std::string& line : result.out)
        if (starts_with(line, "bestmove") || line == "one.epd") marks.push_back(line.substr(0, 8));
    EXPECT_EQ(marks, (std::vector<std::string>{"bestmove", "one.epd", "bestmove", "one.epd"}));
    std::vector<std::string> log = read_lines(dir.path / "one.epd_s.log");
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), position);
    std::vector<std::string> eval_log = read_lines(dir.path / "one.epd_e.log");
    ASSERT_FALSE(eval_log.empty());
    EXPECT_TRUE(starts_with(eval_log.front(), position + " e: ")) << eval_log.front();
}

TEST(EvalTest, ScoresEqualThoseOfTheColourMirroredLines) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    // Pairs of lines: a position, then the same with colours and ranks swapped.
    copy_fixture("eval_mirrored.epd", dir.path / "mirrored.epd");
    const std::vector<std::string> positions = position_lines(dir.path / "mirrored.epd");
    ASSERT_EQ(positions.size() % 2, 0u);

    ScriptResult result = run_engine_script({"evaltest mirrored.epd", "quit"}, SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(dir.files(), (std::set<std::string>{"mirrored.epd", "mirrored.epd_e.log"}));

    std::vector<std::string> log = read_lines(dir.path / "mirrored.epd_e.log");
    ASSERT_EQ(log.size(), positions.size() + 2);
    std::vector<int> scores;
    for (size_t i = 0; i < positions.size(); ++i) {
        const std::string prefix = positions[i] + " e: ";
        ASSERT_TRUE(starts_with(log[i], prefix)) << log[i];
        size_t used = 0;
        scores.push_back(std::stoi(log[i].substr(prefix.size()), &used));
        EXPECT_EQ(prefix.size() + used, log[i].size()) << log[i];
    }
    bool any_nonzero = false;
    for (size_t i = 0; i < scores.size(); i += 2) {
        EXPECT_EQ(scores[i], scores[i + 1]) << positions[i] << "\n" << positions[i + 1];
        any_nonzero = any_nonzero || scores[i] != 0;
    }
    EXPECT_TRUE(any_nonzero);

    EXPECT_EQ(log[positions.size()], "");
    const std::string summary = log.back();
    ASSERT_TRUE(starts_with(summary, "time: ")) << summary;
    std::istringstream words(summary);
    std::string time_word, nps_word;
    long long elapsed = 0, speed = -1;
    words >> time_word >> elapsed >> nps_word >> speed;
    EXPECT_GE(elapsed, 1);
    EXPECT_EQ(nps_word, "nps");
    EXPECT_EQ(speed, static_cast<long long>(positions.size() / (elapsed * 0.001)));

    std::vector<std::string> expected_progress;
    for (size_t i = 1; i <= positions.size(); ++i) expected_progress.push_back("position: " + std::to_string(i));
    EXPECT_EQ(progress_of(result.out), expected_progress);
    EXPECT_NE(std::find(result.out.begin(), result.out.end(), summary), result.out.end());
}

TEST(EvalTest, EmptyFileGivesTimeAndZeroSpeed) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::ofstream(dir.path / "empty.epd");
    ScriptResult result = run_engine_script({"evaltest empty.epd", "quit"}, SCRIPT_TIMEOUT_MS, dir.path);
    ASSERT_EQ(result.status, 0) << result.err;
    std::vector<std::string> log = read_lines(dir.path / "empty.epd_e.log");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0], "");
    EXPECT_TRUE(starts_with(log[1], "time: ")) << log[1];
    EXPECT_TRUE(log[1].size() > 10 && log[1].substr(log[1].size() - 6) == " nps 0") << log[1];
    EXPECT_NE(std::find(result.out.begin(), result.out.end(), log[1]), result.out.end());
}

}  // namespace
