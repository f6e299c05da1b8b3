#pragma once

#include <cstddef>
#include <cstdint>

// A save's text as a player's editor may leave it, read by the play state's
// reader as loading a save reads it (the documents of the play state's tests
// served from memory, and a play state to stand beside): the save is taken
// or refused with its reason, never a crash, and a taken one is written back
// and read again.
bool playStateFuzzOneInput(const uint8_t* data, size_t size);
void playStateFuzzSetup();
