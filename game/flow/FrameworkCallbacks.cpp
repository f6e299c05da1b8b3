#include "Tarvik/Framework/Framework.h"

// The game's side of the framework until the game root takes it over: the
// fixed start-up settings, and a frame that draws nothing but the cleared
// screen and ends when the window is closed.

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
}
