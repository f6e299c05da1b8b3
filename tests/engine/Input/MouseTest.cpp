#include "FakeWindow.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Input/Manager.h"
#include "platform/gpu/DriverPinning.h"
#include "platform/window/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using Tarvik::Input::Manager;
using Tarvik::Math::Vector2;

void ignoreMessages(platform::Window&, const platform::Message&) {}

class MouseTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_TRUE(systemWindow.create("input", 320, 240, false, ignoreMessages)) << platform::Window::lastError();
        window.systemWindow = Tarvik::windowHandle(&systemWindow);
        // The window loads the GL driver, whose leaks the checker names only
        // while the driver stays loaded.
        platform::gpu::keepDriverLoaded();
        Manager::create(&window);
    }
    void TearDown() override
    {
        Manager::destroy();
        systemWindow.destroy();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    // A click pushed into SDL's queue, down and up, as the system's mouse
    // reports one; SDL's own button state only the system's mouse changes.
    static void click(Uint8 button)
    {
        push(SDL_MOUSEBUTTONDOWN, button);
        push(SDL_MOUSEBUTTONUP, button);
    }

    static void push(Uint32 type, Uint8 button)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = button;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        SDL_PushEvent(&event);
    }

    static bool leftAfterUpdate()
    {
        Manager manager = Manager::instance();
        manager.update(1.f, Vector2(0.f, 0.f));
        return manager.isMouseOn(0);
    }

    void pointAt(int x, int y)
    {
        SDL_WarpMouseInWindow(systemWindow.sdlWindow(), x, y);
        SDL_PumpEvents();
    }

    FakeWindow window;
    platform::Window systemWindow;
};

TEST_F(MouseTest, TheCursorIsOffsetThenScaledOntoTheBackBufferAndRounded)
{
    Manager manager = Manager::instance();
    pointAt(100, 50);
    manager.update(1.5f, Vector2(10.f, -20.f));
    // (100 + 10) * 1.5 = 165, (50 - 20) * 1.5 = 45
    EXPECT_EQ(manager.cursorX(), 165);
    EXPECT_EQ(manager.cursorY(), 45);
    EXPECT_EQ(manager.motionX(), 165);
    EXPECT_EQ(manager.motionY(), 45);

    pointAt(101, 49);
    manager.update(1.5f, Vector2(10.f, -20.f));
    // 166.5 rounds up, 43.5 rounds up
    EXPECT_EQ(manager.cursorX(), 167);
    EXPECT_EQ(manager.cursorY(), 44);
    EXPECT_EQ(manager.motionX(), 2);
    EXPECT_EQ(manager.motionY(), -1);

    manager.update(0.5f, Vector2(-300.f, 0.f));
    // (101 - 300) * 0.5 = -99.5: + 0.5 and truncated toward zero
    EXPECT_EQ(manager.cursorX(), -99);
}

TEST_F(MouseTest, TheWheelIsTakenFromTheWindowOnlyWhileItIsActive)
{
    Manager manager = Manager::instance();
    window.wheel = 1;
    manager.update(1.f, Vector2(0.f, 0.f));
    EXPECT_EQ(manager.wheel(), 1);
    EXPECT_EQ(window.wheel, 0);
    manager.update(1.f, Vector2(0.f, 0.f));
    EXPECT_EQ(manager.wheel(), 0);

    window.wheel = -1;
    window.active = false;
    manager.update(1.f, Vector2(0.f, 0.f));
    EXPECT_EQ(manager.wheel(), 0);
    EXPECT_EQ(window.wheel, -1);
    for (int button = -1; button <= 3; ++button) {
        EXPECT_FALSE(manager.isMouseOn(button)) << button;
    }
}

// A click over between two updates holds its button in the next update and
// not in the one after; one made while the window is inactive is never seen.
TEST_F(MouseTest, AClickBetweenTwoUpdatesIsSeenOnce)
{
    Manager manager = Manager::instance();
    const Uint8 buttons[] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
    manager.update(1.f, Vector2(0.f, 0.f));
    for (int b = 0; b < 3; ++b) {
        click(buttons[b]);
        manager.update(1.f, Vector2(0.f, 0.f));
        for (int other = 0; other < 3; ++other) {
            EXPECT_EQ(manager.isMouseOn(other), other == b) << "click " << b << ", button " << other;
        }
        manager.update(1.f, Vector2(0.f, 0.f));
        EXPECT_FALSE(manager.isMouseOn(b)) << b;
    }

    window.active = false;
    click(SDL_BUTTON_LEFT);
    manager.update(1.f, Vector2(0.f, 0.f));
    window.active = true;
    manager.update(1.f, Vector2(0.f, 0.f));
    EXPECT_FALSE(manager.isMouseOn(0));
}

// A button held down stays on from update to update until it is let go; one
// let go and pressed again between two updates reads off in the first and on
// in the next. What went down behind the window, after its last update
// there, is forgotten when the focus comes back, the click that brings the
// window forward with it.
TEST_F(MouseTest, AHeldButtonStaysOnAndATapOnItIsSeenButNotOneBehindTheWindow)
{
    std::string reads;
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    for (int i = 0; i < 3; ++i) {
        reads += leftAfterUpdate() ? 'x' : '.';
    }
    click(SDL_BUTTON_LEFT);
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    reads += leftAfterUpdate() ? 'x' : '.';
    reads += leftAfterUpdate() ? 'x' : '.';
    push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    reads += leftAfterUpdate() ? 'x' : '.';
    reads += leftAfterUpdate() ? 'x' : '.';
    EXPECT_EQ(reads, "xxx.x..");

    window.active = false;
    EXPECT_FALSE(leftAfterUpdate());
    push(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    window.active = true;
    EXPECT_FALSE(leftAfterUpdate()) << "pressed behind the window";
    push(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    EXPECT_FALSE(leftAfterUpdate());
    click(SDL_BUTTON_LEFT);
    EXPECT_TRUE(leftAfterUpdate());
}

} // namespace
