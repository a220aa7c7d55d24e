// Drives the real engine as a child process: writes command lines to its
// standard input and reads its standard output and error line by line. Every
// read has a timeout, so a hanging engine fails the test instead of blocking.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

class EngineProcess {
public:
    explicit EngineProcess(const std::string& executable = TORVANE_EXECUTABLE,
                           const std::string& working_dir = "");
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    void send(const std::string& line);  // appends the line break
    void send_raw(const std::string& text);
    void close_input();

    // Next line of standard output, or nothing when none arrives in time.
    std::optional<std::string> read_line(int timeout_ms);
    // Reads standard output until a line starting with prefix; every line read
    // on the way (the matching one last) is kept in `lines`.
    std::optional<std::string> wait_for(const std::string& prefix, int timeout_ms,
                                        std::vector<std::string>* lines = nullptr);
    // Waits for the process to end; returns its exit status, or -1 on timeout
    // (the process is then killed). Remaining output is collected.
    int wait_exit(int timeout_ms);

    pid_t pid() const { return pid_; }

    // Everything read from standard output so far / all of standard error.
    const std::vector<std::string>& output() const { return out_lines_; }
    std::string error_text();

private:
    bool pump(int timeout_ms);  // reads what is available from both pipes
    pid_t pid_ = -1;
    int in_fd_ = -1, out_fd_ = -1, err_fd_ = -1;
    std::string out_buf_, err_buf_;
    std::vector<std::string> out_lines_;
    size_t out_next_ = 0;
    int exit_status_ = -2;
};

struct ScriptResult {
    std::vector<std::string> out;  // lines of standard output
    std::string err;               // all of standard error
    int status;                    // exit status, -1 on timeout
};

// Sends every line, closes standard input and collects everything until exit.
ScriptResult run_engine_script(const std::vector<std::string>& lines, int timeout_ms = 20000,
                               const std::string& working_dir = "");
