#include "uci/engine_globals.h"

#include "uci/options.h"

// Built before main in this order: identity strings, then root_position,
// whose construction builds every lookup table once, then the empty option list.
const std::string engine_name = "Torvane";
const std::string engine_author = "Holvenar";
const std::string engine_copyright_years = "2027";
char engine_web_address[256] = "https://torvane.example.org";
const std::string engine_platform = "android";

Position root_position;

std::list<UciOption> uci_options;
