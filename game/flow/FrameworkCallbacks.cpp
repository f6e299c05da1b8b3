#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Framework/Framework.h"

#include <string>

// The game's side of the framework until the game root takes it over: the
// fixed start-up settings, and a frame that draws nothing but the cleared
// screen, reports the frame rate to the log every 300 frames and ends when
// the window is closed.

void Tarvik::Framework::configure(Configuration configuration)
{
    configuration.setWidth(800);
    configuration.setHeight(600);
    configuration.setTitle("ソルマリカ ver1.00");
    enableFullScreen(false);
    configuration.forbidFullScreen(false);
    configuration.setArchiveNumber(3);
    configuration.setArchiveName(0, "qempatch.dat");
    configuration.setArchiveName(1, "qeme.dat");
    configuration.setArchiveName(2, "qemebgm.dat");
    configuration.setLoadMode(1);
    configuration.setExtraThreadNumber(1);
    setFrameRate(60);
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
