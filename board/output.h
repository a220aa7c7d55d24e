// Every line the engine writes is built whole and written under one lock,
// then flushed, so lines from the command thread and the search threads never
// interleave.
#pragma once

#include <string>

void out_line(const std::string& line);  // standard output
void err_line(const std::string& line);  // standard error
