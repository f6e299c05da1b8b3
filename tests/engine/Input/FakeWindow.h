#pragma once

#include "Tarvik/Input/WindowLink.h"

// A window whose activation and wheel the test sets: the system's focus never
// arrives without a screen.
class FakeWindow : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return active; }
    int mouseWheel() override
    {
        int step = wheel;
        wheel = 0;
        return step;
    }
    Tarvik::WindowHandle window() override { return systemWindow; }

    bool active = true;
    int wheel = 0;
    Tarvik::WindowHandle systemWindow = nullptr;
};
