#pragma once

#include "Tarvik/Base/WindowHandle.h"

#include <cstdint>

namespace Tarvik {

// The program's entry, its one top-level window and the message loop. An empty
// handle: every operation works on the one global implementation that the
// entry creates first and deletes last. Main thread only.
class WindowCreator {
public:
    // Handed to configure before the window exists; writes the settings
    // directly.
    class Configuration {
    public:
        void setWidth(int width);
        void setHeight(int height);
        void setTitle(const char* title);
        // Before the loop starts this only stores the flag.
        void enableFullScreen(bool fullScreen);
        // The user's switches (Alt+Enter, maximise) are ignored.
        void forbidFullScreen(bool forbidden);
    };

    WindowCreator() = default;

    // The program entry: builds the window, brings the engine up through
    // start, runs the loop until the window is gone. Returns the exit code.
    static int run();

    // Supplied by the module that drives the window (the framework).
    void configure(Configuration configuration);
    void start(WindowHandle window);
    // One pass of the message loop; may throw Exception.
    void update();

    // Milliseconds, wrapping; it starts 60 001 ms before its wrap. Take every
    // difference of two readings in unsigned 32-bit arithmetic.
    std::uint32_t time() const;
    bool isMinimized() const;
    bool isActive() const;
    // The direction of the last wheel notch not yet read (-1, 0 or +1); reading
    // resets it to 0.
    int mouseWheel();
    void requestEnd();
    bool isEndRequested() const;
    // Lets the loop destroy the window.
    void end();
    bool isFullScreen() const;
    // Switches the window between full screen and its windowed rectangle.
    void enableFullScreen(bool fullScreen);

    // A hidden window of width x height with a CP932 title, apart from the
    // loop's, for a program that brings the engine's managers up without
    // the loop (the tools); its messages are dropped. Null when there is no
    // screen to create it on.
    static WindowHandle createBareWindow(const char* title, int width, int height);
    static void destroyBareWindow(WindowHandle window);

    class Impl;
};

} // namespace Tarvik
