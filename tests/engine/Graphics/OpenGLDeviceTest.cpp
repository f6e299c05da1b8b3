#include "GraphicsDriver.h"
#include "ManagerImpl.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Graphics/Manager.h"
#include "platform/window/Window.h"

#include <gtest/gtest.h>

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
    keepGraphicsDriverLoaded();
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
