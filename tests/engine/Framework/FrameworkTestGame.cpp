/*
 * Forwards the framework's two callbacks to the hooks in gTestGame, counting each update before
 * its hook runs.
 */
#include "FrameworkTestGame.h"

TestGame gTestGame;

void Tarvik::Framework::configure(Configuration configuration)
{
    if (gTestGame.configure) {
        gTestGame.configure(*this, configuration);
    }
}

void Tarvik::Framework::update()
{
    ++gTestGame.updates;
    if (gTestGame.update) {
        gTestGame.update(*this);
    }
}
