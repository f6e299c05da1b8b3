#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Framework/Framework.h"
#include "foundation/configuration/Configuration.h"

#include <cstdlib>
#include <string>

// The game's side of the framework until the game root takes it over: the
// start-up settings from "config.ini", and a frame that draws nothing but the cleared
// screen, reports the frame rate to the log every 300 frames and ends when
// the window is closed. Until the root's own frame-rate display exists, the
// debug screen shows the measured rate (TARVIK_SHOW_FRAME_RATE=0 hides it).

void Tarvik::Framework::configure(Configuration configuration)
{
    // The debug screen reads the switch when it is made, after this call,
    // before any other thread runs.
    setenv("TARVIK_SHOW_FRAME_RATE", "1", 0);
    // Inside Tarvik::Framework, "Configuration" names the framework's class.
    ::Configuration::configureFramework(configuration);
}

void Tarvik::Framework::update()
{
    // The frame was cleared by the framework; an end request (the closed
    // window) is carried out by the framework after this call.
    static int frames = 0;
    if (++frames % 300 == 0) {
        gDebugStream << "Game : " << std::to_string(frameRate()) << " frames per second" << Tarvik::endl;
    }
}
