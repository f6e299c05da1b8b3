#pragma once

#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// The on-screen fixtures of the tests that compare what the player sees with
// small reference images (PICTURE_REFERENCE_DIR, the reference/ folder of the
// test program's own folder; the library picture_on_screen).

// The picture manager on the OpenGL device of SDL's offscreen driver: what
// the player would see, read back from the back buffer before it is
// presented and compared with a small reference image under reference/.
class PictureOnScreen : public testing::Test {
protected:
    // The whole-screen references hold the screen shrunk by this factor,
    // every channel within the tolerance, but for the few blocks that glyphs
    // rasterised a little differently may move (a missing line of small text
    // moves about 50 channels).
    static constexpr int kBlock = 4;
    static constexpr int kTolerance = 24;
    static constexpr int kAllowed = 20;

    void TearDown() override;

    // A window, the graphics manager and the picture manager of that size.
    void start(int width, int height);
    // The back buffer as 0xRRGGBB pixels, top row first; between the
    // graphics manager's beginDraw and endDraw.
    std::vector<std::uint32_t> capture();
    // Waits until the file manager, where the test has one, has no load
    // pending; a compared frame calls it after its draws are queued and
    // before they are drawn (Picture::Manager::endFrame), so a file they
    // asked for is drawn rather than left out on a busy machine.
    void settleLoads();

    // Compares a capture with reference/<name>, a plain-text grey (P2) or
    // colour (P3) image of the same size: every channel within the
    // tolerance. A mismatch writes the capture as <name>.actual.ppm into the
    // working directory, to be looked at (and, once it is right, taken as
    // the reference).
    void expectLooksLike(const std::vector<std::uint32_t>& pixels, const std::string& name, int tolerance);
    // The same for an image of w x h (a shrunk capture), of which up to
    // `allowed` channels may be further away: text rasterised a little
    // differently moves a few blocks.
    void expectLooksLike(const std::vector<std::uint32_t>& pixels, int w, int h, const std::string& name,
                         int tolerance, int allowed);
    // A capture shrunk by factor, each pixel the mean colour of a block: a
    // whole screen small enough for a readable reference, and blind to
    // single glyph pixels.
    std::vector<std::uint32_t> shrunk(const std::vector<std::uint32_t>& pixels, int factor) const;

    int width = 0;
    int height = 0;

private:
    platform::Window mWindow;
    bool mStarted = false;
};

// The same over the demo game's built data tree (TARVIK_DATA_TREE): the
// working directory is the tree while a test runs, the screen 400 x 300,
// and no fade.
class DataTreeOnScreen : public PictureOnScreen {
protected:
    static constexpr int kScreenWidth = 400;
    static constexpr int kScreenHeight = 300;

    // Changes into the tree and starts the screen, then prepares the test
    // (prepareScreen).
    void SetUp() override;
    void TearDown() override;
    // What a fixture of the family adds once the screen stands.
    virtual void prepareScreen() {}

    // The thread and file managers, the resource cache and the system
    // pictures, loaded (they are drawn only once loaded); gone at the
    // fixture's TearDown.
    void loadSystemPictures();

private:
    std::string mPrevious;
    bool mSystemPictures = false;
};
