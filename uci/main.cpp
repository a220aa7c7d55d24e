/*
 * Leaves start-up, commands and shutdown to uci_loop, then returns 0.
 */
#include "uci/uci_loop.h"

int main(int, char**) {
    uci_loop();
    return 0;
}
