// Ending a search the way "stop" does, for every command that must not run
// beside one.
#pragma once

// Stops the search, waits for it and prints its final lines unless the search
// already has (search_stop, then print_bestmove).
void engine_stop();
