#include "ManagerImpl.h"

#include "picture/manager/Manager.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Manager.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 24;

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

// A plain-text grey image (PGM "P2"); empty when it cannot be read.
std::vector<int> readGreyImage(const std::string& path, int& width, int& height)
{
    std::ifstream in(path);
    std::string magic;
    int maximum = 0;
    if (!(in >> magic >> width >> height >> maximum) || magic != "P2") {
        return {};
    }
    std::vector<int> grey(static_cast<std::size_t>(width * height));
    for (int& g : grey) {
        if (!(in >> g)) {
            return {};
        }
    }
    return grey;
}

// The picture manager on the OpenGL device of SDL's offscreen driver, the
// back buffer read before it is presented.
class FadeOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.create("fade", kWidth, kHeight, false, ignoreMessages));
        gDebugStream.create();
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        Tarvik::Graphics::Manager::create(&window, kWidth, kHeight, false, false, false);
        Picture::Manager::create(kWidth, kHeight);
    }
    void TearDown() override
    {
        Picture::Manager::destroy();
        Tarvik::Graphics::Manager::destroy();
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        gDebugStream.destroy();
        window.destroy();
    }

    platform::Window window;
};

// A white left half queued before the fade lies under it: at 128 it shows
// mid grey, the black right half stays black.
TEST_F(FadeOnScreen, HalfFadeDimsWhatWasQueuedBeforeIt)
{
    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    manager->setFade(128);
    graphics.beginDraw();
    manager->addScreenRectangle(0, 0, 400, 600, 0xffffffffu, 0);
    manager->endFrame();
    std::vector<std::uint32_t> pixels;
    ASSERT_EQ(Tarvik::Graphics::gManagerImpl->mDevice->readBackBuffer(&pixels), platform::gpu::OK);
    graphics.endDraw();
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));

    int width = 0;
    int height = 0;
    std::vector<int> reference = readGreyImage(PICTURE_REFERENCE_DIR "/fade-half.pgm", width, height);
    ASSERT_EQ(width, kWidth);
    ASSERT_EQ(height, kHeight);
    ASSERT_EQ(reference.size(), pixels.size());
    int wrong = 0;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int shift : {0, 8, 16}) {
            int channel = static_cast<int>((pixels[i] >> shift) & 0xff);
            wrong += std::abs(channel - reference[i]) > 4;
        }
    }
    EXPECT_EQ(wrong, 0) << "channels more than 4 away from the reference";
}

} // namespace
