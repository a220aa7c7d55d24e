// The "position" command: sets root_position and plays the listed moves.
#pragma once

#include <sstream>

void uci_position(std::istringstream& stream);
