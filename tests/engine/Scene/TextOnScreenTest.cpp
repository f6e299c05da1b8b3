/*
 * Draws text through the OpenGL device and checks where pixels light up. Each test draws between
 * beginDraw and endDraw, reads the back buffer into pixels before endDraw, and then lets litPixels
 * count the bright ones where glyphs should stand. The cells come from the font's own texture
 * corners for StringRenderer, and from a fixed grid of 8 x 16 for the debug screen.
 */
#include "SceneTestSupport.h"

#include "Framework/src/DebugScreen.h"

#include "Graphics/src/ManagerImpl.h"

#include "Tarvik/Base/DebugStream.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Scene/Font.h"
#include "Tarvik/Scene/StringRenderer.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using Tarvik::Graphics::Manager;
using Tarvik::Scene::Font;
using Tarvik::Scene::StringRenderer;

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 96;

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

// Text drawn by the OpenGL device on SDL's offscreen driver and read back
// from the back buffer before the frame is presented.
class TextOnScreen : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(window.create("text", kWidth, kHeight, false, ignoreMessages));
        gDebugStream.create();
        // The worker pool is not running here.
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        // The manager takes the window's handle, so the window has to exist by now; TearDown
        // destroys the manager first and the window last.
        Manager::create(Tarvik::windowHandle(&window), kWidth, kHeight, false, false, false);
    }
    void TearDown() override
    {
        Manager::destroy();
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        gDebugStream.destroy();
        window.destroy();
    }

    // Pixels with a bright red channel inside the rectangle.
    int litPixels(int x0, int y0, int x1, int y1) const
    {
        // The right and bottom edges are excluded, and the rectangle is clamped to the screen, so
        // one that reaches outside does no harm. Red sits in bits 16 to 23.
        int lit = 0;
        for (int y = std::max(y0, 0); y < std::min(y1, kHeight); ++y) {
            for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) {
                lit += ((pixels[static_cast<std::size_t>(y * kWidth + x)] >> 16) & 0xff) > 128;
            }
        }
        return lit;
    }

    platform::Window window;
    std::vector<std::uint32_t> pixels;
};

TEST_F(TextOnScreen, JapaneseTextHasInkInEveryCharactersCellAndNoneInASpace)
{
    Font font = Font::create("ＭＳ ゴシック", 24, false, false, false, true, 512, 512);
    StringRenderer renderer = StringRenderer::create(256, 8);
    renderer.setFont(font);
    struct Line {
        const char* text;
        int y;
    } lines[] = {{"ソルマリカ ver1.00", 8}, {"漢字の表示", 48}};

    Manager graphics = Manager::instance();
    graphics.beginDraw();
    for (const Line& line : lines) {
        renderer.add(8, line.y, line.text, 0xffffffffu, false, 0.f);
    }
    renderer.draw();
    ASSERT_EQ(Tarvik::Graphics::gManagerImpl->mDevice->readBackBuffer(&pixels), platform::gpu::OK);
    graphics.endDraw();
    // litPixels indexes by kWidth and kHeight without asking the vector, so its size has to be
    // settled first.
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight));

    int lastX = 0;
    for (const Line& line : lines) {
        int x = 8;
        // Follows the pen from x = 8, one cell width at a time, so each count covers a single
        // character.
        for (int code : SceneTest::codesOf(line.text)) {
            Tarvik::Graphics::Texture texture;
            Tarvik::Math::Vector2 topLeft, bottomRight;
            ASSERT_TRUE(font.getChar(&texture, &topLeft, &bottomRight, code));
            // The corners are fractions of the texture: a span of 0.046875 on one 512 wide is 24
            // pixels.
            int width = static_cast<int>(std::lround((bottomRight.x - topLeft.x) * texture.width()));
            int lit = litPixels(x, line.y, x + width, line.y + font.charHeight());
            if (code == ' ') {
                EXPECT_EQ(lit, 0) << "a space leaves its cell transparent";
            } else {
                // The bound also has to hold for the full stop in "ver1.00", which has little ink.
                EXPECT_GT(lit, 6) << "code " << std::hex << code << " at x " << std::dec << x;
            }
            x += width;
        }
        // The longer line decides where the empty area on the right begins.
        lastX = std::max(lastX, x);
    }
    EXPECT_EQ(litPixels(0, 0, kWidth, 8), 0) << "nothing above the text";
    EXPECT_EQ(litPixels(lastX + 1, 0, kWidth, kHeight), 0) << "nothing right of it";
    EXPECT_EQ(litPixels(0, 0, 8, kHeight), 0) << "nothing left of it";
}

TEST_F(TextOnScreen, TheDebugScreenDrawsOneBuiltinCellPerByte)
{
    Tarvik::DebugScreen screen;
    screen.writeFrameRate(62);
    Manager graphics = Manager::instance();
    graphics.beginDraw();
    // This call draws the text, so it stands inside the scene and before the read-back.
    screen.endFrame();
    ASSERT_EQ(Tarvik::Graphics::gManagerImpl->mDevice->readBackBuffer(&pixels), platform::gpu::OK);
    graphics.endDraw();
    const char* text = "fps 62";
    for (int i = 0; i < 6; ++i) {
        int lit = litPixels(i * 8, 0, i * 8 + 8, 16);
        if (text[i] == ' ') {
            EXPECT_EQ(lit, 0);
        } else {
            EXPECT_GT(lit, 4) << text[i];
        }
    }
    // Six cells of 8 end at x = 48 and the single row ends at y = 16; everything beyond must stay
    // dark.
    EXPECT_EQ(litPixels(48, 0, kWidth, kHeight), 0);
    EXPECT_EQ(litPixels(0, 16, kWidth, kHeight), 0);
}

} // namespace
