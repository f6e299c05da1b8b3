#pragma once

#include <cstddef>
#include <cstdint>

// A save's text as a player's machine or editor left it: whatever it holds,
// the save dialog's row for it starts with the slot, stays within its room,
// and the save counts as readable exactly when the text parses.
bool saveRowFuzzOneInput(const uint8_t* data, size_t size);
