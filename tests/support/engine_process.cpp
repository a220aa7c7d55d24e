/*
 * Starts a program on three pipes and turns its output into queued lines for a test to consume.
 * The constructor forks and wires the pipes; send_raw feeds the child, while pump is the one place
 * that reads from it, splitting standard output into out_lines_ and gathering standard error in
 * err_buf_. read_line, wait_for, wait_exit and error_text all work by calling pump, so waiting for
 * one stream also drains the other. An exit_status_ of -2 means the child has not been reaped yet,
 * which decides whether wait_exit and the destructor still act on pid_.
 */
#include "tests/support/engine_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace {

// The steady clock keeps deadlines correct when the system time is changed during a test.
long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

EngineProcess::EngineProcess(const std::string& executable, const std::string& working_dir) {
    // Writing to a child that has exited then makes write fail in send_raw, instead of killing the
    // test process with a signal.
    signal(SIGPIPE, SIG_IGN);
    int in[2], out[2], err[2];
    if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        dup2(err[1], 2);
        // The copies on 0, 1 and 2 stay open. If the child kept in[1], it would hold its own input
        // open and not see end of file after close_input.
        for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
        // The directory changes before execl, so a relative executable path is resolved from
        // working_dir.
        if (!working_dir.empty() && chdir(working_dir.c_str()) != 0) _exit(127);
        execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit skips the exit handlers and buffered output
        // inherited from the test process, and wait_exit reports 127.
        _exit(127);
    }
    // The parent drops the child's ends; while it held out[1] or err[1], reads would not reach end
    // of file.
    close(in[0]);
    close(out[1]);
    close(err[1]);
    in_fd_ = in[1];
    out_fd_ = out[0];
    err_fd_ = err[0];
}

EngineProcess::~EngineProcess() {
    // A child already reaped is left alone, since its pid may by now belong to another process.
    if (exit_status_ == -2 && pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    for (int fd : {in_fd_, out_fd_, err_fd_})
        if (fd >= 0) close(fd);
}

void EngineProcess::send(const std::string& line) { send_raw(line + "\n"); }

void EngineProcess::send_raw(const std::string& text) {
    if (in_fd_ < 0) return;
    size_t done = 0;
    // write may accept only part of the text, so the loop goes on from the first unsent byte.
    while (done < text.size()) {
        ssize_t n = write(in_fd_, text.data() + done, text.size() - done);
        if (n <= 0) return;  // the engine has gone; reads will tell
        done += static_cast<size_t>(n);
    }
}

void EngineProcess::close_input() {
    if (in_fd_ >= 0) close(in_fd_);
    in_fd_ = -1;
}

// False means that nothing was ready in time or that both pipes are closed, so callers check
// out_fd_ to tell these apart.
bool EngineProcess::pump(int timeout_ms) {
    pollfd fds[2];
    int n = 0;
    if (out_fd_ >= 0) fds[n++] = {out_fd_, POLLIN, 0};
    if (err_fd_ >= 0) fds[n++] = {err_fd_, POLLIN, 0};
    if (n == 0) return false;
    if (poll(fds, n, timeout_ms) <= 0) return false;
    bool any = false;
    for (int i = 0; i < n; i++) {
        // A hang-up counts as readable, because read must still fetch leftover data and then
        // return 0 for end of file.
        if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
        char buf[65536];
        ssize_t got = read(fds[i].fd, buf, sizeof buf);
        bool is_out = fds[i].fd == out_fd_;
        if (got <= 0) {
            close(fds[i].fd);
            (is_out ? out_fd_ : err_fd_) = -1;
            continue;
        }
        any = true;
        if (!is_out) {
            err_buf_.append(buf, static_cast<size_t>(got));
            continue;
        }
        out_buf_.append(buf, static_cast<size_t>(got));
        size_t pos;
        // An unfinished line stays in out_buf_: after "ready" and then "ok\nbest", "readyok" is
        // queued and "best" waits.
        while ((pos = out_buf_.find('\n')) != std::string::npos) {
            out_lines_.push_back(out_buf_.substr(0, pos));
            out_buf_.erase(0, pos + 1);
        }
    }
    return any || out_fd_ >= 0 || err_fd_ >= 0;
}

std::optional<std::string> EngineProcess::read_line(int timeout_ms) {
    long long deadline = now_ms() + timeout_ms;
    // Queued lines are returned first, even with a timeout of 0.
    while (out_next_ >= out_lines_.size()) {
        long long left = deadline - now_ms();
        if (left <= 0) return std::nullopt;
        if (!pump(static_cast<int>(left)) && out_fd_ < 0) {
            if (!out_buf_.empty()) {  // last line without a line break
                out_lines_.push_back(out_buf_);
                out_buf_.clear();
                continue;
            }
            return std::nullopt;
        }
    }
    return out_lines_[out_next_++];
}

std::optional<std::string> EngineProcess::wait_for(const std::string& prefix, int timeout_ms,
                                                   std::vector<std::string>* lines) {
    // One deadline covers all the lines read, so steady chatter cannot extend the wait.
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        long long left = deadline - now_ms();
        if (left <= 0) return std::nullopt;
        auto line = read_line(static_cast<int>(left));
        if (!line) return std::nullopt;
        if (lines) lines->push_back(*line);
        if (line->compare(0, prefix.size(), prefix) == 0) return line;
    }
}

int EngineProcess::wait_exit(int timeout_ms) {
    if (exit_status_ != -2) return exit_status_;
    long long deadline = now_ms() + timeout_ms;
    for (;;) {
        int status = 0;
        pid_t r = waitpid(pid_, &status, WNOHANG);
        if (r == pid_) {
            // The child may have written just before exiting, so the pipes are emptied before the
            // status is returned.
            while (pump(0)) {
            }
            if (!out_buf_.empty()) {
                out_lines_.push_back(out_buf_);
                out_buf_.clear();
            }
            // Death by signal gives 128 plus its number, for example 137 for SIGKILL (9).
            exit_status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return exit_status_;
        }
        long long left = deadline - now_ms();
        if (left <= 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            exit_status_ = -1;
            return -1;
        }
        // Pumping while waiting keeps the child from blocking on a full pipe, and the 20 ms cap
        // brings waitpid round again soon. The sleep prevents a busy loop once both pipes are
        // closed, when pump returns at once.
        if (!pump(static_cast<int>(left < 20 ? left : 20))) usleep(1000);
    }
}

std::string EngineProcess::error_text() {
    while (pump(0)) {
    }
    return err_buf_;
}

ScriptResult run_engine_script(const std::vector<std::string>& lines, int timeout_ms,
                               const std::string& working_dir) {
    EngineProcess engine(TORVANE_EXECUTABLE, working_dir);
    for (const auto& line : lines) engine.send(line);
    engine.close_input();
    ScriptResult result;
    // wait_exit comes before output() because its last drain completes the queued lines.
    result.status = engine.wait_exit(timeout_ms);
    result.out = engine.output();
    result.err = engine.error_text();
    return result;
}
