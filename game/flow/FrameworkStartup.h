#pragma once

#include "Tarvik/Framework/Framework.h"

namespace GameFrame {

// The game's start-up settings for the framework, before the window exists:
// the buttons' default maps, "config.ini", then the window, the archives,
// the load mode, the worker and the frame rate. A library of its own
// (game_flow_startup), so that a program can take the settings without the
// rest of the flow.
void configureFramework(Tarvik::Framework::Configuration framework);

} // namespace GameFrame
