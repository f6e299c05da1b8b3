#pragma once

class PlayState;

// For the fuzz programs over the play state and the scripts: a game begun
// the way the play state's tests begin one, without a screen or a window
// (the recording graphics device with the picture manager, the input manager
// and the logical buttons, the play state tests' database served from
// memory, a new game), made once and kept until the program ends.
namespace FuzzPlayWorld {

// The new game's play state.
PlayState& create();

} // namespace FuzzPlayWorld
