#include "ManagerImpl.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Manager.h"
#include "platform/window/Window.h"

#include "platform/gpu/Device.h"

#include <gtest/gtest.h>

#include <vector>

using Tarvik::Graphics::Manager;

namespace {

void ignoreMessages(platform::Window&, const platform::Message&)
{
}

} // namespace

// The OpenGL device on SDL's offscreen driver: frames run, and a window that
// enters full screen under the device loses it until the device follows.
TEST(OpenGLDevice, FramesRunAndAFullScreenSwitchIsALostDevice)
{
    platform::Window window;
    ASSERT_TRUE(window.create("test", 320, 240, false, ignoreMessages));
    gDebugStream.create();
    // The worker pool is not running here.
    Tarvik::Graphics::setCoreNumberSource([] { return 2; });
    Manager::create(&window, 320, 240, false, false, true);
    Manager graphics = Manager::instance();
    for (int i = 0; i < 3; ++i) {
        graphics.beginDraw();
        graphics.endDraw();
    }
    EXPECT_TRUE(graphics.canRender());
    EXPECT_EQ(graphics.frameId(), 3);

    window.enterFullScreen();
    if (window.isFullScreen()) {
        graphics.beginDraw();
        graphics.endDraw();
        EXPECT_FALSE(graphics.canRender());
        graphics.enableFullScreen(true);
        graphics.restore();
        EXPECT_TRUE(graphics.canRender());
        graphics.beginDraw();
        graphics.endDraw();
        EXPECT_TRUE(graphics.canRender());
    }
    Manager::destroy();
    Tarvik::Graphics::setCoreNumberSource(nullptr);
    gDebugStream.destroy();
    window.destroy();
}

// The back buffer holds rows top first and clears cover only the viewport, so
// a rectangle cleared at (10, 20) reads back there, multisampled or not.
TEST(OpenGLDevice, ClearsAViewportAndReadsItBackTopFirst)
{
    namespace gpu = platform::gpu;
    platform::Window window;
    ASSERT_TRUE(window.create("test", 64, 48, false, ignoreMessages));
    std::unique_ptr<gpu::System> system = gpu::createOpenGLSystem(window);
    ASSERT_TRUE(system);
    for (bool multisample : {false, true}) {
        gpu::PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 48;
        parameters.vsync = false;
        parameters.multisample = multisample;
        std::unique_ptr<gpu::Device> device;
        ASSERT_EQ(system->createDevice(true, parameters, &device), gpu::OK);
        ASSERT_EQ(device->beginScene(), gpu::OK);
        ASSERT_EQ(device->setViewport({0, 0, 64, 48, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET | gpu::CLEAR_ZBUFFER, 0xff102030u, 1.f, 0), gpu::OK);
        ASSERT_EQ(device->setViewport({10, 20, 5, 3, 0.f, 1.f}), gpu::OK);
        ASSERT_EQ(device->clear(gpu::CLEAR_TARGET, 0xff00ff00u, 1.f, 0), gpu::OK);
        EXPECT_EQ(device->setViewport({60, 0, 5, 3, 0.f, 1.f}), gpu::INVALID_CALL) << "outside the back buffer";
        std::vector<std::uint32_t> pixels;
        ASSERT_EQ(device->readBackBuffer(&pixels), gpu::OK);
        ASSERT_EQ(pixels.size(), 64u * 48u);
        auto at = [&](int x, int y) { return pixels[static_cast<std::size_t>(y) * 64 + x]; };
        EXPECT_EQ(at(10, 20), 0xff00ff00u) << multisample;
        EXPECT_EQ(at(14, 22), 0xff00ff00u) << multisample;
        EXPECT_EQ(at(9, 20), 0xff102030u) << multisample;
        EXPECT_EQ(at(10, 23), 0xff102030u) << multisample;
        EXPECT_EQ(at(0, 0), 0xff102030u) << multisample;
        ASSERT_EQ(device->endScene(), gpu::OK);
        EXPECT_EQ(device->present(), gpu::OK);
    }
    system.reset();
    window.destroy();
}
