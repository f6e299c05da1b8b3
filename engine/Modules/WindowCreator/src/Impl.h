#pragma once

#include "Tarvik/WindowCreator/WindowCreator.h"
#include "platform/window/Window.h"

#include <cstdint>

namespace Tarvik {

// The window creator's state for the program's life.
class WindowCreator::Impl {
public:
    Impl();

    static constexpr int kTitleCapacity = 104;

    int mWidth = 640;
    int mHeight = 480;
    bool mFullScreen = false;
    bool mMinimized = false;
    bool mActive = false;
    const char* mTitle = "A Tarvik Application";
    bool mEndRequested = false;
    bool mEnded = false;
    bool mStarted = false;
    bool mFullScreenForbidden = false;
    int mWheelStep = 0;
    std::uint32_t mTimeOffset = 0;
    platform::Window mWindow;
    platform::WindowRectangle mWindowedRectangle;
    // The title as handed to the system: at most 103 bytes, cut on a
    // character boundary.
    char mTitleBuffer[kTitleCapacity] = {};
};

extern WindowCreator::Impl* gWindowCreatorImpl;

// The offset that makes a clock reading `now` show 2^32 - 60 001.
std::uint32_t windowCreatorTimeOffset(std::uint32_t now);

// The window procedure: the engine's reaction to each message.
void windowProcedure(platform::Window& window, const platform::Message& message);

} // namespace Tarvik
