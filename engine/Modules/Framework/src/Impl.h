#pragma once

#include "Tarvik/Framework/Framework.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Tarvik {

class DebugScreen;

class Framework::Impl {
public:
    static constexpr int kMeasuredFrames = 60;

    // The managers of start-up, in their order; shut-down runs it backwards
    // from the last one that came up.
    enum Stage {
        STAGE_NONE,
        STAGE_THREADING,
        STAGE_FILEIO,
        STAGE_SOUND,
        STAGE_INPUT,
        STAGE_GRAPHICS,
        STAGE_DEBUG_SCREEN
    };

    Impl();

    int mWidth = 640;
    int mHeight = 480;
    bool mFullScreen = false;
    bool mFullScreenForbidden = false;
    bool mVSync = true;
    bool mAntiAlias = true;
    std::string mTitle = "A Tarvik Framework Application";
    std::vector<std::string> mArchiveNames;
    int mArchiveNumber = 0;
    int mLoadMode = 1;
    int mExtraThreadNumber = 0;
    // Frame begin times, oldest first.
    std::uint32_t mFrameTimes[kMeasuredFrames];
    std::uint32_t mLastFrameBegin = 0;
    int mFrameRate = 0;
    int mFrameInterval = 0;
    bool mEndRequested = false;
    bool mStarted = false;

    Stage mStage = STAGE_NONE;
    // Frames the game has run, and the number after which the run ends by
    // itself (0: never), from the environment variable TARVIK_STOP_AFTER_FRAMES.
    // 64 bits, so that a run of more than 2^31 frames (414 days) does not
    // overflow it.
    std::int64_t mFramesRun = 0;
    int mStopAfterFrames = 0;
};

extern Framework::Impl* gFrameworkImpl;
extern DebugScreen* gDebugScreen;

// The frame rate over a span of 60 frames that took `span` milliseconds;
// `previous` stands when the span is 0.
int measuredFrameRate(std::uint32_t span, int previous);

} // namespace Tarvik
