// The "go" command: reads the search limits and starts the search.
#pragma once

#include <sstream>

void uci_go(std::istringstream& stream);
// Clears search_limits and the ponder flag, then fills them from the words of
// "go"; false, after reporting it, when a word is unknown.
bool search_limits_read(std::istringstream& stream);
void search_limits_reset();
void engine_go();
