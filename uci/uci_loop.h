// The command loop: banner, start-up, line-by-line dispatch, shutdown.
#pragma once

#include <sstream>

void uci_loop();
bool uci_command(std::istringstream& stream);
void print_banner();
void engine_init();
void engine_new_game();
void engine_quit();
