// Option records the engine itself never creates: a button lists with its
// trailing blank, answers "selected" and runs its handler after the reply; a
// spin value out of range is fatal before it reaches the bound variable.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "uci/options.h"

namespace {

int handler_calls = 0;
std::string reply_seen_by_handler;

void count_press() {
    handler_calls++;
    std::cout.flush();
    reply_seen_by_handler = testing::internal::GetCapturedStdout();
    testing::internal::CaptureStdout();
}

TEST(OptionRecords, ButtonListsAnswersAndRunsItsHandler) {
    uci_option_add_button("Clear Hash", count_press);

    testing::internal::CaptureStdout();
    uci_options_print();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "option name Clear Hash type button \n");

    testing::internal::CaptureStdout();
    std::istringstream line("name Clear Hash");
    uci_setoption(line);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(handler_calls, 1);
    EXPECT_EQ(reply_seen_by_handler, "info string Clear Hash selected\n");

    uci_options.pop_back();
}

int32_t test_spin = 7;

void report_test_spin() { std::fprintf(stderr, "stored %d\n", test_spin); }

// A running search reads options without a handler at any time, so an invalid
// value must be refused before it is stored, not after. The exit handler shows
// what the variable held when the fatal error ended the process.
TEST(OptionRecords, InvalidSpinValueIsNeverStored) {
    uci_option_add_spin("Test spin", 1, 40, &test_spin, nullptr);
    const struct {
        const char* line;
        const char* err;
    } cases[] = {
        {"name Test spin value 0", "Wrong uci option value\\(Test spin:0\\)\nstored 7\n"},
        {"name Test spin value 41", "Wrong uci option value\\(Test spin:41\\)\nstored 7\n"},
        {"name Test spin value -2000000000", "Wrong uci option value\\(Test spin:-2000000000\\)\nstored 7\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EXIT(
            {
                std::atexit(report_test_spin);
                std::istringstream line(c.line);
                uci_setoption(line);
            },
            ::testing::ExitedWithCode(1), c.err)
            << c.line;
    }

    testing::internal::CaptureStdout();
    std::istringstream valid("name Test spin value 40");
    uci_setoption(valid);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "info string Test spin set to 40\n");
    EXPECT_EQ(test_spin, 40);
    uci_options.pop_back();
}

}  // namespace
