// The front end's global objects: the engine-identity strings and the game
// position every command works on.
#pragma once

#include <string>

#include "board/position.h"

extern const std::string engine_name;
extern const std::string engine_author;
extern const std::string engine_copyright_years;
extern std::string engine_web_address;
extern const std::string engine_platform;

extern Position root_position;
