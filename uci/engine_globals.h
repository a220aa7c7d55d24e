// The front end's global objects: the engine-identity strings, the game
// position every command works on and the list of UCI options.
#pragma once

#include <string>

#include "board/position.h"

extern const std::string engine_name;
extern const std::string engine_author;
extern const std::string engine_copyright_years;
extern char engine_web_address[256];  // the "UCI_EngineAbout" value, terminator included
extern const std::string engine_platform;

extern Position root_position;
