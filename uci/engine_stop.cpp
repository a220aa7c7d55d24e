/*
 * Combines two steps of the search module, stopping first and printing the best move after.
 */
#include "uci/engine_stop.h"

#include "search/root_moves.h"
#include "search/search_control.h"

void engine_stop() {
    search_stop();
    print_bestmove();
}
