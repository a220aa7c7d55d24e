// The command thread: it reads standard input line by line and dispatches on
// the first word; it never searches, so "stop", "ponderhit" and "isready" are
// answered while a search runs. Commands that would change what a running
// search uses ("go", "ucinewgame", options with a change handler) first end
// that search exactly as "stop" would.
#include "uci/uci_loop.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>

#include "board/output.h"
#include "search/book.h"
#include "search/move_selector.h"
#include "search/root_moves.h"
#include "search/search_control.h"
#include "search/threads.h"
#include "search/tt.h"
#include "uci/engine_globals.h"
#include "uci/engine_stop.h"
#include "uci/epd_test.h"
#include "uci/go_command.h"
#include "uci/option_values.h"
#include "uci/options.h"
#include "uci/position_command.h"

namespace {

bool threads_down = false;  // set once the shutdown sequence has ended the search threads

// A fatal error calls exit(1) from whatever thread met it, possibly while the
// search threads still run. The static destructors would then free the tables
// and threads under them, so such an exit leaves at once instead; registered
// after every global exists, this runs before any of their destructors.
void exit_without_teardown() {
    if (threads_down) return;
    std::fflush(nullptr);
    std::_Exit(1);
}

}  // namespace

void print_banner() {
    out_line("info string " + engine_name + " " + engine_platform + " by " + engine_author);
    out_line("info string Copyright (C) " + engine_copyright_years + " " + engine_author);
    out_line("info string This is free software: you may copy, change and share it.");
    out_line("info string It comes with no warranty of any kind.");
}

void engine_init() {
    init_output_lock();
    threads_create();
    init_selector_stages();
    transposition_table.resize(option_hash);
    root_position.set_start();
    search_init();
    uci_options_init();
    transposition_table.clear();
}

void engine_new_game() {
    engine_stop();
    transposition_table.clear();
}

void engine_quit() {
    search_stop();
    transposition_table.release();
    threads_destroy();
    book_close();
}

bool uci_command(std::istringstream& stream) {
    std::string word;
    stream >> word;

    if (word == "stop") {
        engine_stop();
    } else if (word == "ponderhit") {
        search_ponderhit();
    } else if (word == "go") {
        engine_stop();
        uci_go(stream);
    } else if (word == "position") {
        uci_position(stream);
    } else if (word == "setoption") {
        uci_setoption(stream);
    } else if (word == "ucinewgame") {
        engine_new_game();
    } else if (word == "isready") {
        out_line("readyok");
    } else if (word == "quit") {
        return false;
    } else if (word == "uci") {
        uci_identify();
    } else if (word == "print") {
        root_position.print();
    } else if (word == "epdtest") {
        epd_test(stream);
    } else if (word == "evaltest") {
        eval_test(stream);
    } else {
        err_line("Unknown uci command: " + word);
    }
    return true;
}

void uci_loop() {
    std::atexit(exit_without_teardown);
    print_banner();
    engine_init();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream stream(line);
        if (!uci_command(stream)) break;
    }
    engine_quit();
    threads_down = true;
}
