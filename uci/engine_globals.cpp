#include "uci/engine_globals.h"

// Built before main in this order: identity strings, then root_position,
// whose construction builds every lookup table once.
const std::string engine_name = "Torvane";
const std::string engine_author = "Holvenar";
const std::string engine_copyright_years = "2027";
std::string engine_web_address = "https://torvane.example.org";
const std::string engine_platform = "android";

Position root_position;
