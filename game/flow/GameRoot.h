#pragma once

#include "flow/BootScreen.h"
#include "foundation/containers/AutoPtr.h"

#include "Tarvik/Graphics/Manager.h"

#include <cstdint>

// The owner of the game's singletons for the whole run. It is made on the
// first frame and destroyed in the frame in which the end is asked for; each
// frame it runs one game sub-step, or two while fast forward is on (the
// first without drawing), takes screenshots and shows the frame rate.
// Main thread only.
class GameRoot {
public:
    static constexpr const char* kShotBaseName = "snapshot/ss";
    // Five decimal digits: the names there are.
    static constexpr int32_t kShotNameCount = 100000;

    // One of the singletons the root owns, in the order they are made; they
    // are destroyed in the reverse order. A step without create is made
    // elsewhere (the sequence, in the first sub-step); one without destroy
    // has nothing to let go of (the logical buttons).
    struct Singleton {
        const char* name;
        void (*create)();
        void (*destroy)();
    };

    static void create();
    // The layers above the flow (the field, the battle) and the flow's own
    // script commands, handed to the play state and the command factory once
    // the singletons exist. The game defines it where every layer is in
    // reach (game_layers); tests that make a root link that or their own.
    static void registerLayers();
    // Null before create and after destroy.
    static GameRoot* instance();
    static void destroy();

    static int32_t singletonCount();
    static const Singleton& singletonAt(int32_t index);

    // One frame; false when the game ends (the quit button, or the sequence
    // reported the end).
    bool update();
    // Captures this frame under the next free screenshot name; false, with a
    // log line, when no capture was asked for.
    bool takeScreenshot();

    // Sub-steps completed since the root was made; the camera damps its
    // shake on every third.
    int32_t frameCounter() const { return mFrameCounter; }
    // The lowest screenshot number that may be free; -1 once screenshots
    // are off because every name is taken.
    int32_t shotNumber() const { return mShotNumber; }

    // The screenshot name of a number: "snapshot/ss", its last five digits,
    // ".bmp". out holds at least 32 bytes.
    static void shotName(char* out, int32_t number);
    // The first number from start whose name is no file yet, trying at most
    // `tries` names (by default every name once); -1 when all of them exist.
    static int32_t findFreeShot(int32_t start, int32_t tries = kShotNameCount);

    GameRoot(const GameRoot&) = delete;
    GameRoot& operator=(const GameRoot&) = delete;

private:
    GameRoot();
    ~GameRoot();

    // Steps 3 to 7 of a sub-step; false when the sequence ended the game.
    bool runSubStep();
    // "saved" once for each asked-for screenshot whose file stands whole.
    void soundWrittenScreenshots();
    void showFrameRate(int32_t frameRateSum);

    int32_t mShotNumber;
    // Screenshots asked for whose files have not yet been written or failed,
    // and the engine's counts of ended writes last read.
    int32_t mShotsAwaited;
    Tarvik::Graphics::ScreenshotCounts mShotCounts;
    AutoPtr<BootScreen> mBoot;
    bool mFastForward;
    int32_t mFrameCounter;
    bool mQuitRequested;
};
