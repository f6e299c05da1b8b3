/*
 * Draws one frame in a real window, captures it as a BMP and probes single pixels of the file. The
 * capture is requested between beginDraw and endDraw, and the file is awaited before the graphics
 * manager and then the window are destroyed.
 */
#include "TextureFixture.h"

#include "WindowHandleImpl.h"
#include "Tarvik/Graphics/Manager.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

using Tarvik::Graphics::Manager;
using namespace TextureTest;
namespace gpu = platform::gpu;

namespace {

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

// The pixel (x, y), counted from the top left, of a 24-bit bottom-up BMP.
std::uint32_t bmpPixel(const std::string& file, int width, int height, int x, int y)
{
    // Rows are padded to a multiple of 4 bytes; at width 64 the 192 bytes need none.
    std::size_t rowSize = (static_cast<std::size_t>(width) * 3 + 3) / 4 * 4;
    // The file stores the bottom row first, so y = 0 is found in the last row.
    std::size_t at = 54 + static_cast<std::size_t>(height - 1 - y) * rowSize + static_cast<std::size_t>(x) * 3;
    // Going through unsigned char keeps bytes from 0x80 up from being sign-extended into the other
    // channels.
    auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(file[i])); };
    return byte(at) | (byte(at + 1) << 8) | (byte(at + 2) << 16);
}

} // namespace

// A frame on the OpenGL device (SDL's offscreen driver): the whole back buffer
// cleared one colour and its top-left corner another, captured as BMP.
TEST(Screenshot, AFrameIsWrittenAsBmpTheRightWayUp)
{
    Log log;
    FileFolder folder;
    platform::Window window;
    ASSERT_TRUE(window.create("screenshot", 64, 48, false, ignoreMessages));
    Manager::create(Tarvik::windowHandle(&window), 64, 48, false, false, false);
    Manager graphics = Manager::instance();
    gpu::Device& device = *Tarvik::Graphics::gManagerImpl->mDevice;

    graphics.beginDraw();
    device.setViewport({0, 0, 64, 48, 0.f, 1.f});
    device.clear(gpu::CLEAR_TARGET, 0xff204080u, 1.f, 0);
    // The second clear reaches only the viewport, so it paints 16 x 8 pixels over the first
    // colour.
    device.setViewport({0, 0, 16, 8, 0.f, 1.f});
    device.clear(gpu::CLEAR_TARGET, 0xffc08010u, 1.f, 0);
    graphics.captureScreen("x.bmp");
    graphics.endDraw();

    std::string file = FileFolder::waitForFile("x.bmp");
    Manager::destroy();
    window.destroy();
    ASSERT_EQ(file.size(), 54u + 64 * 3 * 48);
    EXPECT_EQ(file.substr(0, 2), "BM");
    // The probes sit on both sides of the corner's edges. An upside-down picture would show the
    // corner colour at (0, 47), a mirrored one at (63, 0).
    const struct {
        int x, y;
        std::uint32_t color;
    } probes[] = {
        {0, 0, 0xc08010u}, {15, 7, 0xc08010u}, {16, 0, 0x204080u}, {0, 8, 0x204080u},
        {63, 47, 0x204080u}, {0, 47, 0x204080u}, {63, 0, 0x204080u},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(bmpPixel(file, 64, 48, probe.x, probe.y), probe.color) << probe.x << ", " << probe.y;
    }
}
