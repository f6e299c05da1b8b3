#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

// The switches the game and its tools read from the environment (TARVIK_*)
// belong to the test that runs them, never to the shell the tests were
// started from: a player's TARVIK_STOP_AFTER_FRAMES would end every
// whole-game run early, a TARVIK_SHOW_FRAME_RATE would draw over every
// screenshot. Every one of them goes before the first test, each test
// setting what it needs; TARVIK_STORY_SEED stays, the story runs' own input,
// which they pass with whatever its value. The GL driver's own cache
// switches (MESA_*CACHE*) go too: the game places that cache itself, and a
// player's choice there would turn off the binaries the program cache keeps.
// tests/support/game-switches.sh does the same for the scripts.
namespace GameSwitches {

inline constexpr const char* kDriverSwitches[] = {
    "MESA_SHADER_CACHE_DISABLE", "MESA_SHADER_CACHE_DIR",      "MESA_GLSL_CACHE_DISABLE",
    "MESA_GLSL_CACHE_DIR",       "MESA_SHADER_CACHE_MAX_SIZE",
};

inline void clear()
{
    std::vector<std::string> names;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        if (std::strncmp(*entry, "TARVIK_", 7) == 0) {
            const char* equals = std::strchr(*entry, '=');
            names.emplace_back(*entry, equals != nullptr ? size_t(equals - *entry) : std::strlen(*entry));
        }
    }
    for (const std::string& name : names) {
        if (name != "TARVIK_STORY_SEED") {
            unsetenv(name.c_str());
        }
    }
    for (const char* name : kDriverSwitches) {
        unsetenv(name);
    }
}

} // namespace GameSwitches
