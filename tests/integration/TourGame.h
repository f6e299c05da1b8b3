#pragma once

#include "Tarvik/Framework/Framework.h"

#include <functional>

// The stand-in game's two callbacks; each test sets them.
struct TourGame {
    std::function<void(Tarvik::Framework, Tarvik::Framework::Configuration)> configure;
    std::function<void(Tarvik::Framework)> update;
    int frame = 0;
};

extern TourGame gTourGame;
