// Developer commands that measure the engine on suites of EPD positions:
// "epdtest" searches each position and compares the move found with its best
// moves, "evaltest" scores each position statically. While a position is
// handled standard output goes into the command's log, so everything the
// engine prints about it lands there and only the progress reaches the screen.
#pragma once

#include <istream>
#include <string>

void epd_test(std::istream& stream);
bool epd_test_position(const std::string& line);
void eval_test(std::istream& stream);
void eval_test_position(const std::string& line);
void eval_test_position_repeat(const std::string& line, int repeat);

// The file of unsolved positions for an input name: the seven characters from
// the first "." are replaced by "_un.epd", which a name without "." gets
// appended.
std::string epd_unsolved_name(const std::string& name);
