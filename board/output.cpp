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
