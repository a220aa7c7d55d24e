// Every line the engine writes is built whole and written under one lock,
// then flushed, so lines from the command thread and the search threads never
// interleave.
#pragma once

#include <iosfwd>
#include <string>

void out_line(const std::string& line);  // standard output
void err_line(const std::string& line);  // standard error
// Text without a line break (a progress line rewritten in place), flushed.
void out_text(const std::string& text);
// Points standard output at another buffer and returns the former one.
std::streambuf* out_redirect(std::streambuf* target);
