/*
 * Writes text to the standard streams and can swap the buffer behind std::cout; one mutex covers
 * both, so a swap cannot fall inside a line.
 */
#include "board/output.h"

#include <iostream>
#include <mutex>

namespace {
std::mutex output_mutex;
}

void out_line(const std::string& line) {
    std::lock_guard<std::mutex> guard(output_mutex);
    std::cout << line << '\n';
    std::cout.flush();
}

void err_line(const std::string& line) {
    std::lock_guard<std::mutex> guard(output_mutex);
    std::cerr << line << '\n';
    std::cerr.flush();
}

void out_text(const std::string& text) {
    std::lock_guard<std::mutex> guard(output_mutex);
    std::cout << text;
    std::cout.flush();
}

std::streambuf* out_redirect(std::streambuf* target) {
    std::lock_guard<std::mutex> guard(output_mutex);
    // Flushed before the swap, while std::cout still reaches the old buffer.
    std::cout.flush();
    return std::cout.rdbuf(target);
}
