/*
 * Puts pictures on an offscreen window, reads the back buffer as 0xRRGGBB pixels and compares them
 * channel by channel with plain-text netpbm images. Control runs from start(), which creates the
 * window and managers, through the test's own drawing and capture(), optionally shrunk(), to
 * expectLooksLike(); TearDown() then destroys what start() made in reverse order. The shared state
 * is width and height, which capture() and shrunk() rely on, and the two flags that tell the
 * teardowns what exists. The data-tree fixture wraps this in a change of working directory and can
 * add the loading managers on top.
 */
#include "OnScreen.h"
#include "PendingLoads.h"

#include "ManagerImpl.h"

#include "foundation/configuration/Configuration.h"
#include "foundation/files/ResourceCache.h"
#include "interface/gui/SystemPictures.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"
#include "WindowHandleImpl.h"
#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

namespace {

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0xRRGGBB
};

// A plain-text netpbm image, grey (P2) or colour (P3); empty when it cannot
// be read.
Image readImage(const std::string& path)
{
    std::ifstream in(path);
    std::string magic;
    int maximum = 0;
    Image image;
    // Samples are used unscaled, so a maximum other than 255 is refused. A netpbm "#" comment in
    // the header makes the number extraction fail and is refused as well.
    if (!(in >> magic >> image.width >> image.height >> maximum) || (magic != "P2" && magic != "P3") ||
        maximum != 255) {
        return {};
    }
    const int channels = magic == "P3" ? 3 : 1;
    image.pixels.resize(static_cast<std::size_t>(image.width * image.height));
    for (std::uint32_t& pixel : image.pixels) {
        int value[3] = {};
        for (int c = 0; c < channels; ++c) {
            // A file with too few samples gives an empty image, not a partly filled one, so the
            // comparison's size check rejects it.
            if (!(in >> value[c])) {
                return {};
            }
        }
        if (channels == 1) {
            value[1] = value[2] = value[0];
        }
        pixel = static_cast<std::uint32_t>(value[0] << 16 | value[1] << 8 | value[2]);
    }
    return image;
}

void writeColorImage(const std::string& path, const std::vector<std::uint32_t>& pixels, int width, int height)
{
    std::ofstream out(path);
    out << "P3\n" << width << ' ' << height << "\n255\n";
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y * width + x)];
            out << (p >> 16 & 0xff) << ' ' << (p >> 8 & 0xff) << ' ' << (p & 0xff) << (x + 1 < width ? "  " : "\n");
        }
    }
}

} // namespace

void PictureOnScreen::start(int w, int h)
{
    width = w;
    height = h;
    ASSERT_TRUE(mWindow.create("picture", width, height, false, ignoreMessages));
    gDebugStream.create();
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    Tarvik::Graphics::Manager::create(Tarvik::windowHandle(&mWindow), width, height, false, false, false);
    Picture::Manager::create(width, height);
    // Set last: a failed ASSERT_TRUE above returns early with the flag still false, and TearDown()
    // then leaves the managers alone.
    mStarted = true;
}

void PictureOnScreen::TearDown()
{
    // Lighting tests switch the option; the next test starts from the default.
    Configuration::instance().pixelShader.setValue(1);
    if (!mStarted) {
        return;
    }
    Picture::Manager::destroy();
    Tarvik::Graphics::Manager::destroy();
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    mWindow.destroy();
}

std::vector<std::uint32_t> PictureOnScreen::capture()
{
    std::vector<std::uint32_t> pixels;
    EXPECT_EQ(Tarvik::Graphics::gManagerImpl->mDevice->readBackBuffer(&pixels), platform::gpu::OK);
    EXPECT_EQ(pixels.size(), static_cast<std::size_t>(width * height));
    for (std::uint32_t& p : pixels) {
        p &= 0xffffffu;
    }
    return pixels;
}

void PictureOnScreen::settleLoads()
{
    EXPECT_TRUE(waitForPendingLoads()) << Tarvik::FileIO::Manager::pendingLoads() << " loads still pending after "
                                       << kLoadWaitSteps << " waits of 1 ms";
}

void PictureOnScreen::expectLooksLike(const std::vector<std::uint32_t>& pixels, const std::string& name,
                                      int tolerance)
{
    expectLooksLike(pixels, width, height, name, tolerance, 0);
}

// Counts channels, not pixels: with tolerance 24, 0x102030 against 0x402050 is off by 48 in red
// and 32 in blue and adds 2 to wrong.
void PictureOnScreen::expectLooksLike(const std::vector<std::uint32_t>& pixels, int w, int h,
                                      const std::string& name, int tolerance, int allowed)
{
    Image reference = readImage(PICTURE_REFERENCE_DIR "/" + name);
    // An unreadable reference has width 0 and fails here. The loop below tests this flag before it
    // indexes the reference, whose pixels may be fewer.
    bool same = reference.width == w && reference.height == h && reference.pixels.size() == pixels.size();
    EXPECT_TRUE(same) << name << " is missing or not " << w << " x " << h;
    int wrong = 0;
    for (std::size_t i = 0; same && i < pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            int got = static_cast<int>(pixels[i] >> shift & 0xff);
            int want = static_cast<int>(reference.pixels[i] >> shift & 0xff);
            wrong += std::abs(got - want) > tolerance;
        }
    }
    EXPECT_LE(wrong, allowed) << "channels more than " << tolerance << " away from " << name;
    if (!same || wrong > allowed) {
        writeColorImage(name + ".actual.ppm", pixels, w, h);
    }
}

// Expects a full capture, since rows are stepped by the fixture's width. A 400 x 300 screen with
// factor 4 gives 100 x 75 blocks; columns and rows left over when the factor doesn't divide the
// size are dropped.
std::vector<std::uint32_t> PictureOnScreen::shrunk(const std::vector<std::uint32_t>& pixels, int factor) const
{
    const int w = width / factor;
    const int h = height / factor;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h));
    for (int by = 0; by < h; ++by) {
        for (int bx = 0; bx < w; ++bx) {
            std::uint32_t mean = 0;
            for (int shift : {16, 8, 0}) {
                int sum = 0;
                for (int y = 0; y < factor; ++y) {
                    for (int x = 0; x < factor; ++x) {
                        sum += static_cast<int>(
                            pixels[static_cast<std::size_t>((by * factor + y) * width + bx * factor + x)] >> shift & 0xff);
                    }
                }
                // The division rounds down: a channel sum of 1000 over 16 pixels gives 62.
                mean |= static_cast<std::uint32_t>(sum / (factor * factor)) << shift;
            }
            out[static_cast<std::size_t>(by * w + bx)] = mean;
        }
    }
    return out;
}

void DataTreeOnScreen::SetUp()
{
    char here[4096];
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    mPrevious = here;
    ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
    start(kScreenWidth, kScreenHeight);
    // An ASSERT inside start() returns from start() alone, so the failure has to be checked here
    // before the picture manager is used.
    if (HasFatalFailure()) {
        return;
    }
    Picture::Manager::instance()->setFade(0);
    prepareScreen();
}

void DataTreeOnScreen::TearDown()
{
    // These go before the base teardown destroys the picture and graphics managers, in the reverse
    // of their creation in loadSystemPictures().
    if (mSystemPictures) {
        SystemPictures::destroy();
        ResourceCache::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        mSystemPictures = false;
    }
    PictureOnScreen::TearDown();
    EXPECT_EQ(chdir(mPrevious.c_str()), 0);
}

void DataTreeOnScreen::loadSystemPictures()
{
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    ResourceCache::create();
    SystemPictures::create();
    // Set before the waits, once all four exist, so TearDown() destroys them however the rest of
    // the test goes.
    mSystemPictures = true;
    SystemPictures& pictures = *SystemPictures::instance();
    pictures.frame().findTexture("frame")->waitReady();
    pictures.gauge().findTexture("gauge")->waitReady();
    pictures.cursor().findTexture("cursor")->waitReady();
}
