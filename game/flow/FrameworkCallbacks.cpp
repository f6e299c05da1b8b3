#include "flow/GameFrame.h"

// The game's two framework callbacks.

void Tarvik::Framework::configure(Configuration configuration)
{
    GameFrame::configure(*this, configuration);
}

void Tarvik::Framework::update()
{
    GameFrame::update(*this);
}
