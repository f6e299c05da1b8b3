#pragma once

#include <string>

namespace ScriptHost {
class PlayState;
}

namespace DataCheck {

// The "over" of the encounter script, or of a file it runs, that the script
// reaches at a fight's first check, with the party and the enemies all
// standing: such a script ends every fight before its first turn. Empty when
// none does. The expressions read the new game of the host.
std::string firstOverAtTheStart(const char* path, ScriptHost::PlayState& host);

} // namespace DataCheck
