/*
 * Passes the framework's configure and update calls to whichever callbacks gTourGame holds.
 */
#include "TourGame.h"

TourGame gTourGame;

void Tarvik::Framework::configure(Configuration configuration)
{
    if (gTourGame.configure) {
        gTourGame.configure(*this, configuration);
    }
}

void Tarvik::Framework::update()
{
    // Counted before the callback, which from frame 0 therefore sees 1.
    ++gTourGame.frame;
    if (gTourGame.update) {
        gTourGame.update(*this);
    }
}
