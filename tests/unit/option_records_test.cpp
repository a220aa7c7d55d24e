// Option records the engine itself never creates: a button lists with its
// trailing blank, answers "selected" and runs its handler after the reply.
#include <gtest/gtest.h>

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

}  // namespace
