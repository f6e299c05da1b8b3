#include "ScreenGeometry.h"

#include <gtest/gtest.h>

using platform::gpu::DisplayMode;
using Tarvik::Graphics::chooseFullScreenMode;

TEST(FullScreenMode, ChoiceTable)
{
    const std::vector<DisplayMode> wide = {{640, 480, 60},  {800, 600, 60},   {1280, 720, 60},
                                           {1600, 900, 60}, {1920, 1080, 60}, {1280, 720, 75}};
    const std::vector<DisplayMode> sixteenTen = {{800, 600, 60}, {1024, 640, 60}, {1280, 800, 60}, {1440, 900, 60}};
    struct Case {
        const std::vector<DisplayMode>* modes;
        DisplayMode desktop;
        int width, height;
        int expectedWidth, expectedHeight;
    } cases[] = {
        // The smallest mode of the desktop's aspect that holds the size.
        {&wide, {1920, 1080, 60}, 800, 600, 1280, 720},
        {&wide, {1920, 1080, 60}, 1280, 720, 1280, 720},
        {&wide, {1920, 1080, 60}, 1300, 720, 1600, 900},
        // Nothing holds 1280 x 960 at 16:10 up to 1280 x 800: the closest
        // in |dw| + |dh|: 1280 x 800 (0 + 160) before 1440 x 900 (160 + 60).
        {&sixteenTen, {1440, 900, 60}, 1280, 960, 1280, 800},
        // 4:3 desktop over a list with a single 4:3 mode.
        {&sixteenTen, {800, 600, 60}, 1920, 1440, 800, 600},
    };
    for (const Case& c : cases) {
        DisplayMode chosen = chooseFullScreenMode(*c.modes, c.desktop, c.width, c.height);
        EXPECT_EQ(chosen.width, c.expectedWidth) << c.width << "x" << c.height;
        EXPECT_EQ(chosen.height, c.expectedHeight) << c.width << "x" << c.height;
        EXPECT_EQ(chosen.refreshRate, 0);
    }
}

TEST(FullScreenMode, TiesGoToTheModeListedFirst)
{
    std::vector<DisplayMode> modes = {{1280, 720, 75}, {1280, 720, 60}};
    DisplayMode chosen = chooseFullScreenMode(modes, {1920, 1080, 60}, 800, 600);
    EXPECT_EQ(chosen.width, 1280);
    // Ties share the size; the refresh rate is never chosen.
    EXPECT_EQ(chosen.refreshRate, 0);
}

TEST(FullScreenMode, WithoutAModeOfTheDesktopAspectTheDesktopModeIsUsed)
{
    std::vector<DisplayMode> modes = {{800, 600, 60}, {1024, 768, 60}};
    DisplayMode chosen = chooseFullScreenMode(modes, {1920, 1080, 60}, 800, 600);
    EXPECT_EQ(chosen.width, 1920);
    EXPECT_EQ(chosen.height, 1080);
    chosen = chooseFullScreenMode({}, {1366, 768, 60}, 800, 600);
    EXPECT_EQ(chosen.width, 1366);
}

TEST(Letterbox, ViewportAndPointerTable)
{
    struct Case {
        int W, H, w, h;
        int x, y, width, height;
        float scale, offsetX, offsetY;
    } cases[] = {
        {800, 600, 800, 600, 0, 0, 800, 600, 1.f, 0.f, 0.f},
        {1920, 1080, 800, 600, 240, 0, 1440, 1080, 600.f / 1080.f, -240.f, 0.f},
        // 1.2f x 800 is a hair above 960, so the truncated left edge is 159.
        {1280, 720, 800, 600, 159, 0, 960, 720, 600.f / 720.f, -160.f, 0.f},
        // Taller than wide: bars above and below.
        {800, 800, 800, 600, 0, 100, 800, 600, 1.f, 0.f, -100.f},
        {1280, 1024, 800, 600, 0, 32, 1280, 960, 800.f / 1280.f, 0.f, -32.f},
    };
    for (const Case& c : cases) {
        platform::gpu::Viewport v = Tarvik::Graphics::letterboxViewport(c.W, c.H, c.w, c.h);
        EXPECT_EQ(v.x, c.x) << c.W << "x" << c.H;
        EXPECT_EQ(v.y, c.y) << c.W << "x" << c.H;
        EXPECT_EQ(v.width, c.width) << c.W << "x" << c.H;
        EXPECT_EQ(v.height, c.height) << c.W << "x" << c.H;
        EXPECT_EQ(v.minZ, 0.f);
        EXPECT_EQ(v.maxZ, 1.f);

        float scale;
        Tarvik::Math::Vector2 offset;
        Tarvik::Graphics::pointerModifier(c.W, c.H, c.w, c.h, &scale, &offset);
        EXPECT_NEAR(scale, c.scale, 1e-5f) << c.W << "x" << c.H;
        EXPECT_NEAR(offset.x, c.offsetX, 1e-3f) << c.W << "x" << c.H;
        EXPECT_NEAR(offset.y, c.offsetY, 1e-3f) << c.W << "x" << c.H;
        // The letterbox corners map onto the virtual screen's corners.
        // The letterbox corners map onto the virtual screen's corners, within
        // the pixel that truncation may lose.
        EXPECT_NEAR((c.x + offset.x) * scale, 0.f, scale);
        EXPECT_NEAR((c.x + c.width + offset.x) * scale, static_cast<float>(c.w), scale * 1.01f);
    }
}

TEST(Letterbox, PointerOverAScaledFullScreenWindow)
{
    // A 1280 x 720 back buffer shown on a 1920 x 1080 desktop window, and the
    // same back buffer shown 1:1.
    struct Case {
        int windowWidth, windowHeight;
        float left, right;
    } cases[] = {{1920, 1080, 240.f, 1680.f}, {1280, 720, 160.f, 1120.f}, {0, 0, 160.f, 1120.f}};
    for (const Case& c : cases) {
        float scale;
        Tarvik::Math::Vector2 offset;
        Tarvik::Graphics::presentedPointerModifier(c.windowWidth, c.windowHeight, 1280, 720, 800, 600, &scale, &offset);
        EXPECT_NEAR((c.left + offset.x) * scale, 0.f, 1e-3f) << c.windowWidth;
        EXPECT_NEAR((c.right + offset.x) * scale, 800.f, 1e-3f) << c.windowWidth;
        EXPECT_NEAR((0.f + offset.y) * scale, 0.f, 1e-3f) << c.windowWidth;
    }
    // A window of another aspect: the back buffer is centred with bars.
    platform::gpu::Viewport area = platform::gpu::presentArea(1000, 1000, 800, 600);
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.y, 125);
    EXPECT_EQ(area.width, 1000);
    EXPECT_EQ(area.height, 750);
}
