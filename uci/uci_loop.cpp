#include "uci/uci_loop.h"

#include <iostream>
#include <string>

#include "board/output.h"
#include "uci/engine_globals.h"

void print_banner() {
    out_line("info string " + engine_name + " " + engine_platform + " by " + engine_author);
    out_line("info string Copyright (C) " + engine_copyright_years + " " + engine_author);
    out_line("info string This is free software: you may copy, change and share it.");
    out_line("info string It comes with no warranty of any kind.");
}

void engine_init() {
    root_position.set_start();
}

void engine_shutdown() {}

bool uci_command(std::istringstream& stream) {
    std::string word;
    stream >> word;

    if (word == "isready") {
        out_line("readyok");
    } else if (word == "quit") {
        return false;
    } else if (word == "print") {
        root_position.print();
    } else {
        err_line("Unknown uci command: " + word);
    }
    return true;
}

void uci_loop() {
    print_banner();
    engine_init();
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream stream(line);
        if (!uci_command(stream)) break;
    }
    engine_shutdown();
}
