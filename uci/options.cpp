// Option records, the "uci" reply and "setoption". The defaults shown by
// "uci" are the values the variables held when the options were created.
#include "uci/options.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>

#include "board/output.h"
#include "search/threads.h"
#include "search/tt.h"
#include "uci/engine_globals.h"
#include "uci/engine_stop.h"
#include "uci/option_values.h"

namespace {

constexpr int STRING_REST_LIMIT = 199;  // characters kept after a string value's first word

// Cuts the text to 255 characters and always terminates it. The size of the target is not passed,
// so it must have room for OPTION_TEXT_SIZE bytes.
void copy_text(char* target, const std::string& text) {
    size_t length = std::min(text.size(), static_cast<size_t>(OPTION_TEXT_SIZE - 1));
    std::memcpy(target, text.data(), length);
    target[length] = '\0';
}

// The returned reference stays valid when more options are added, since a list does not move its
// elements. The caller then fills the union member that belongs to `type`.
UciOption& append_option(UciOptionType type, const char* name, OptionHandler on_change) {
    UciOption& option = uci_options.emplace_back();  // value-initialised: all zero
    option.type = type;
    copy_text(option.name, name);
    option.on_change = on_change;
    return option;
}

// Reads the next word into `word`; at the end of the line `word` keeps its text.
bool read_word(std::istringstream& stream, std::string& word) {
    std::string next;
    if (!(stream >> next)) return false;
    word = next;
    return true;
}

// exit runs the registered exit handlers and does not return, so callers need no path after it.
[[noreturn]] void fatal(const std::string& line) {
    err_line(line);
    std::exit(1);
}

// Reads the bound variable, so it must run after the new value has been stored.
void hash_changed() { transposition_table.resize(option_hash); }
// The pawn, material and quiescence sizes are per search thread, so changing one goes through the
// same call as changing the number of threads.
void pool_changed() { threads_create(); }

}  // namespace

// Keeps the pointer, so the variable must outlive the list. The current value is taken as the
// default without a check against the range.
void uci_option_add_spin(const char* name, int32_t min, int32_t max, int32_t* value, OptionHandler on_change) {
    UciOption& option = append_option(OPTION_SPIN, name, on_change);
    option.spin.default_value = *value;
    option.spin.min = min;
    option.spin.max = max;
    option.spin.value = value;
}

void uci_option_add_check(const char* name, bool default_value, bool* value, OptionHandler on_change) {
    UciOption& option = append_option(OPTION_CHECK, name, on_change);
    option.check.default_value = default_value;
    option.check.value = value;
}

// The buffer behind `value` must hold OPTION_TEXT_SIZE bytes, because "setoption" later writes
// into it through copy_text.
void uci_option_add_string(const char* name, char* value, OptionHandler on_change) {
    UciOption& option = append_option(OPTION_STRING, name, on_change);
    copy_text(option.string.default_value, value);
    option.string.value = value;
}

// A button has no bound variable; its handler is its whole effect.
void uci_option_add_button(const char* name, OptionHandler on_change) { append_option(OPTION_BUTTON, name, on_change); }

// Must run after the first threads_create, which replaces the -1 in option_threads; otherwise
// "uci" would show -1 as the default. The order of the calls is the order in which "uci" lists the
// options.
void uci_options_init() {
    uci_option_add_spin("Hash", 1, 1000, &option_hash, hash_changed);
    uci_option_add_check("Ponder", option_ponder, &option_ponder, nullptr);
    uci_option_add_string("UCI_EngineAbout", engine_web_address, nullptr);
    uci_option_add_spin("MultiPV", 1, 40, &option_multipv, nullptr);
    uci_option_add_spin("MultiPV delta", 1, 30000, &option_multipv_delta, nullptr);
    uci_option_add_spin("Threads", 1, 16, &option_threads, pool_changed);
    uci_option_add_spin("Pawn hash", 1, 4, &option_pawn_hash, pool_changed);
    uci_option_add_spin("Material hash", 1, 4, &option_material_hash, pool_changed);
    uci_option_add_spin("Quiescence hash", 1, 4, &option_quiescence_hash, pool_changed);
}

// "uciok" must come last: it tells the front end that the option list is complete.
void uci_identify() {
    out_line("id name " + engine_name + " " + engine_platform);
    out_line("id author " + engine_author);
    uci_options_print();
    out_line("uciok");
}

void uci_options_print() {
    for (const UciOption& option : uci_options) {
        std::string line = std::string("option name ") + option.name;
        // `type` says which union member was filled, so only that member may be read.
        switch (option.type) {
        case OPTION_SPIN:
            line += " type spin default " + std::to_string(option.spin.default_value) + " min " +
                    std::to_string(option.spin.min) + " max " + std::to_string(option.spin.max);
            break;
        case OPTION_CHECK:
            line += option.check.default_value ? " type check default true" : " type check default false";
            break;
        case OPTION_STRING:
            line += std::string(" type string default ") + option.string.default_value;
            break;
        case OPTION_BUTTON:
            line += " type button ";
            break;
        }
        out_line(line);
    }
}

// Expects the stream just behind "setoption". The words between "name" and "value" are joined by
// single blanks, so "name MultiPV delta value 50" looks up "MultiPV delta" and leaves 50 to be
// read by the matching case. A name that matches no option changes nothing and gets no reply.
void uci_setoption(std::istringstream& stream) {
    std::string word;
    read_word(stream, word);
    if (word != "name") return;

    word.clear();
    read_word(stream, word);
    std::string name = word;
    for (;;) {
        word.clear();
        // The end of the line also ends the name, as a button is sent without "value".
        if (!read_word(stream, word) || word == "value") break;
        name += " " + word;
    }

    for (UciOption& option : uci_options) {
        if (name != option.name) continue;
        // The handlers replace tables and threads a running search uses.
        if (option.on_change) engine_stop();
        std::string reply = "info string " + name;
        switch (option.type) {
        case OPTION_BUTTON:
            reply += " selected";
            break;
        case OPTION_CHECK: {
            // Options without a handler may change while a search reads them.
            std::atomic_ref<bool> bound(*option.check.value);
            // If no word follows, `word` still holds "value" or is empty; neither is "true" or
            // "false", so the program ends in the fatal branch.
            read_word(stream, word);
            if (word == "true") bound.store(true, std::memory_order_relaxed);
            else if (word == "false") bound.store(false, std::memory_order_relaxed);
            else fatal("Wron uci option value (" + name + ":" + word + ")");
            reply += " set to " + word;
            break;
        }
        case OPTION_SPIN: {
            // The value is checked before it is stored: a search may read the
            // option before the fatal exit has finished.
            std::atomic_ref<int32_t> bound(*option.spin.value);
            // Starts from the current value, so a missing or unreadable number keeps it: with Hash
            // at 128, "value abc" stores 128 again, and the reply and the handler still follow.
            int32_t value = bound.load(std::memory_order_relaxed);
            int32_t given;
            if (stream >> given) value = given;
            // A number outside the range ends the program instead of being clamped: 2000 for Hash
            // exceeds its maximum of 1000.
            if (value > option.spin.max || value < option.spin.min)
                fatal("Wrong uci option value(" + name + ":" + std::to_string(value) + ")");
            bound.store(value, std::memory_order_relaxed);
            reply += " set to " + std::to_string(value);
            break;
        }
        case OPTION_STRING: {
            std::string first;
            // With no text after "value" the old string stays and is what the reply shows.
            if (stream >> first) {
                std::string rest;
                std::getline(stream, rest);
                // `rest` begins with the blank behind the first word, so spacing inside the value
                // survives. A first word of 80 characters with 300 more behind it gives 80 + 199 =
                // 279, which copy_text cuts to 255.
                copy_text(option.string.value, first + rest.substr(0, STRING_REST_LIMIT));
            }
            reply += std::string(" set to ") + option.string.value;
            break;
        }
        }
        out_line(reply);
        // Runs last because the handlers take the new setting from the bound variable; the search
        // was already ended above.
        if (option.on_change) option.on_change();
    }
}
