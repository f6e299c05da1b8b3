#pragma once

#include <cstddef>
#include <cstdint>

namespace ScriptHost {
class PlayState;
}

// A map document's scripts as a modder may write them: the document is
// parsed and its "script" and "start" blocks (the whole document when it has
// neither) are loaded with the command makers the game registers, compiling
// every expression. A command the loader cannot make is reported, and a name
// the database lacks stops the game with its check as it would at load
// (FuzzRefusal); a crash, a sanitizer report or a hang is a finding. The play
// state the commands are made for is set first.
void setScriptDocumentFuzzHost(ScriptHost::PlayState* host);
bool scriptDocumentFuzzOneInput(const uint8_t* data, size_t size);
// For the fuzz program: a new game of FuzzPlayWorld as the host, with every
// layer's commands registered.
void scriptDocumentFuzzSetup();
