#pragma once

#include <cstdint>

// What the interface needs of the game flow above it: the game sequence's
// frame counter, one per game sub-step, which animates the window frames'
// pulse, the wall and picture rows. The flow layer defines it with its
// Sequence; tests link a double.
namespace InterfaceServices {

int32_t sequenceCount();

} // namespace InterfaceServices
