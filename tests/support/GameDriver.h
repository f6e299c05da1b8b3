#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

// Runs the whole game inside a test program, as a player would: the game's
// own configure and update under the real engine, on SDL's offscreen video
// and dummy audio drivers, in a fresh copy of the run folder that the build
// lays out from the demo data as ./run.sh does (plain files and the three
// archives). The player is a table of logical buttons held per frame,
// pressed on the default keyboard keys, so they reach the game through the
// engine's input. A test looks at the game's state (Sequence::instance,
// GameRoot::instance ...) in hooks that run at the end of chosen frames, and
// takes screenshots there.
//
// Frames are counted from 1, the game's first update; the keys of a frame
// are pressed before it begins, so the first frame that can see a button
// is 2. The game runs unpaced (a frame interval of 1 ms) unless paced is
// set, the game random starts from a fixed seed, and only the frames that
// are captured are drawn.
//
// One driver at a time; each run needs its own driver.
class GameDriver {
public:
    // An image read from a 24-bit BMP: rows top first, pixels 0xRRGGBB.
    struct Image {
        int width = 0;
        int height = 0;
        std::vector<uint32_t> pixels;
        uint32_t at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
        bool empty() const { return pixels.empty(); }
        // The mean colour of each block of factor x factor pixels: a small
        // picture to compare with a reference.
        Image shrunk(int factor) const;
        // Blocks whose channels differ from the other image's by more than
        // tolerance; every block when the sizes differ.
        int differingPixels(const Image& other, int tolerance) const;
        // A plain-text colour image (PPM "P3"), so a reference stays readable.
        static Image readPpm(const std::string& path);
        void writePpm(const std::string& path) const;
    };

    // Makes the run folder and enters it.
    GameDriver();
    // Leaves the run folder and removes it.
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    // Logical button held in frames from .. from + frames - 1.
    void hold(int32_t button, int from, int frames = 1);
    // One press: held for one frame and released.
    void press(int32_t button, int frame) { hold(button, frame, 1); }
    // Presses the button once every `gap` frames from `from`, `count` times.
    void pressRepeatedly(int32_t button, int from, int count, int gap = 2);
    // Runs at the end of that frame's game update.
    void at(int frame, std::function<void()> hook);
    // Runs at the end of every frame's game update.
    void everyFrame(std::function<void(int frame)> hook);
    // Captures that frame into the run folder under name (a ".bmp"). The
    // end of the frame before it waits until the file manager has no load
    // pending, so that nothing asked for by then is drawn as missing because
    // the machine is busy (what the shot's own frame asks for is not: a
    // test that needs it asks the frame before); a wait that never ends
    // makes run() throw once the game is over.
    void screenshot(int frame, const std::string& name);

    // The run ends as if the window were closed in this frame: it is the
    // last one.
    void setFrameLimit(int frames) { mFrameLimit = frames; }
    void setSeed(int32_t seed) { mSeed = seed; }
    // The seed of a run that must pass whatever the draws: the number in
    // TARVIK_STORY_SEED when it holds one, else `otherwise`.
    static int32_t seedFromEnvironment(int32_t otherwise);
    // The game's own pacing of 60 frames per second.
    void setPaced(bool paced) { mPaced = paced; }
    // Unless set to false, only frames with a screenshot scheduled (by
    // screenshot(), before the frame begins) are drawn; the game still
    // updates every frame, and every draw call is checked as before. Drawing
    // is most of a whole-game run's cost. A test whose hooks read the screen
    // some other way sets it to false.
    void setDrawnOnlyForShots(bool only) { mDrawnOnlyForShots = only; }

    // Files of the run folder, before or after the run.
    void writeFile(const std::string& relative, const std::string& bytes) const;
    std::string readFile(const std::string& relative) const;
    bool exists(const std::string& relative) const;
    Image readImage(const std::string& relative) const;
    const std::filesystem::path& folder() const { return mFolder; }

    // Runs the game to its end; the program's exit code.
    int run();
    // Frames the game ran.
    int frames() const { return mFrame; }
    // True when the frame limit ended the run, not the game.
    bool hitFrameLimit() const { return mHitLimit; }

private:
    // The framework's two callbacks of the run, each around the game's own.
    friend struct GameDriverCallbacks;

    void pressKeysFor(int frame);
    void settleLoads(const std::string& shot, int frame);

    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
    std::map<int, std::vector<int32_t>> mHeld;
    std::map<int, std::vector<std::function<void()>>> mHooks;
    std::vector<std::function<void(int)>> mEveryFrame;
    std::map<int, std::string> mShots;
    std::vector<std::string> mUnsettled;
    std::vector<bool> mDown;
    int mFrame = 0;
    int mFrameLimit = 3000;
    bool mHitLimit = false;
    bool mPaced = false;
    bool mDrawnOnlyForShots = true;
    int32_t mSeed = 12345;
};
