#pragma once

#include "Tarvik/Base/WindowHandle.h"

// The engine managers the framework would start, for one tool run: the debug
// stream, one worker thread, the file layer over the game's archives (plain
// files first), a window with the sound, the input (through a window
// without the focus, so that no device is read, until the program asks for
// the keys it posts as events) and the graphics device. Destroyed in the reverse order. The working folder must be the run
// tree.
class ToolEngine {
public:
    explicit ToolEngine(const char* name);
    ~ToolEngine();
    ToolEngine(const ToolEngine&) = delete;
    ToolEngine& operator=(const ToolEngine&) = delete;

    // False when there is no screen to create the window on; only the debug
    // stream, the threads and the file layer stand then.
    bool hasWindow() const { return mWindow != nullptr; }
    // Off at first: the input reads the keys (those the program posts as
    // events) only from then on, as a window with the focus would.
    void readKeys(bool on);

private:
    Tarvik::WindowHandle mWindow;
};
