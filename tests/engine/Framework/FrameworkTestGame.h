#pragma once

#include "Tarvik/Framework/Framework.h"

#include <functional>

// What the stand-in game does in its two callbacks; each test sets them.
struct TestGame {
    std::function<void(Tarvik::Framework, Tarvik::Framework::Configuration)> configure;
    std::function<void(Tarvik::Framework)> update;
    int updates = 0;
};

extern TestGame gTestGame;
