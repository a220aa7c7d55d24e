// The UCI options: records in a list in creation order, each bound to one
// global variable that its users read directly, with an optional handler run
// after every accepted "setoption".
#pragma once

#include <cstdint>
#include <list>
#include <sstream>

enum UciOptionType : int32_t { OPTION_STRING = 0, OPTION_SPIN = 1, OPTION_BUTTON = 2, OPTION_CHECK = 3 };

constexpr int OPTION_TEXT_SIZE = 256;  // names and string values, terminator included

using OptionHandler = void (*)();

struct UciOption {
    UciOptionType type;
    char name[OPTION_TEXT_SIZE];
    OptionHandler on_change;
    union {
        struct {
            int32_t default_value;
            int32_t min;
            int32_t max;
            int32_t* value;
        } spin;
        struct {
            bool default_value;
            bool* value;
        } check;
        struct {
            char default_value[OPTION_TEXT_SIZE];
            char* value;
        } string;
    };
};

extern std::list<UciOption> uci_options;

void uci_option_add_spin(const char* name, int32_t min, int32_t max, int32_t* value, OptionHandler on_change);
void uci_option_add_check(const char* name, bool default_value, bool* value, OptionHandler on_change);
void uci_option_add_string(const char* name, char* value, OptionHandler on_change);
void uci_option_add_button(const char* name, OptionHandler on_change);

void uci_options_init();
void uci_identify();
void uci_options_print();
void uci_setoption(std::istringstream& stream);
