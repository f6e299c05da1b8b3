#pragma once

#include "Tarvik/Framework/Framework.h"

// What the game does in the framework's two callbacks: the start-up
// settings before the window exists, and one frame of the game root, which
// it makes on the first frame and destroys in the frame the end is asked
// for. Kept apart from the callbacks themselves so that a test program can
// run the game inside callbacks of its own.
namespace GameFrame {

void configure(Tarvik::Framework framework, Tarvik::Framework::Configuration configuration);
void update(Tarvik::Framework framework);

} // namespace GameFrame
