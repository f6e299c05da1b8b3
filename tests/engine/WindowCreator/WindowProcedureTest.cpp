#include "Impl.h"

#include "platform/system/Clock.h"

#include <SDL.h>
#include <gtest/gtest.h>

using platform::Message;
using platform::MessageType;
using platform::SysCommand;
using Tarvik::WindowCreator;

namespace {

std::uint32_t gNow;

std::uint32_t fakeClock()
{
    return gNow;
}

Message message(MessageType type)
{
    Message m;
    m.type = type;
    return m;
}

Message command(SysCommand c)
{
    Message m = message(MessageType::SysCommand);
    m.command = c;
    return m;
}

Message wheel(int delta)
{
    Message m = message(MessageType::MouseWheel);
    m.wheelDelta = delta;
    return m;
}

Message altKey(platform::SysKey key)
{
    Message m = message(MessageType::SysKeyDown);
    m.key = key;
    return m;
}

// A window creator whose window never opened: the procedure and the flags
// work on the implementation alone.
class WindowProcedure : public testing::Test {
protected:
    void SetUp() override { Tarvik::gWindowCreatorImpl = new WindowCreator::Impl(); }
    void TearDown() override
    {
        delete Tarvik::gWindowCreatorImpl;
        Tarvik::gWindowCreatorImpl = nullptr;
    }

    void send(const Message& m) { Tarvik::windowProcedure(impl().mWindow, m); }
    WindowCreator::Impl& impl() { return *Tarvik::gWindowCreatorImpl; }
    WindowCreator creator;
};

TEST(WindowCreatorClock, StartsSixtyThousandAndOneMillisecondsBeforeTheWrap)
{
    platform::setClockSource(fakeClock);
    for (std::uint32_t start : {0u, 12345u, 0xfffffff0u}) {
        gNow = start;
        Tarvik::gWindowCreatorImpl = new WindowCreator::Impl();
        WindowCreator creator;
        EXPECT_EQ(creator.time(), 4294907295u) << start;
        gNow = start + 60000u;
        EXPECT_EQ(creator.time(), 0xffffffffu);
        gNow = start + 60001u;
        EXPECT_EQ(creator.time(), 0u);
        // Differences across the wrap stay right in unsigned arithmetic.
        gNow = start + 60017u;
        EXPECT_EQ(creator.time() - 4294907295u, 60017u);
        delete Tarvik::gWindowCreatorImpl;
        Tarvik::gWindowCreatorImpl = nullptr;
    }
    platform::setClockSource(nullptr);
}

TEST_F(WindowProcedure, DefaultsOfTheImplementation)
{
    EXPECT_EQ(impl().mWidth, 640);
    EXPECT_EQ(impl().mHeight, 480);
    EXPECT_STREQ(impl().mTitle, "A Tarvik Application");
    EXPECT_FALSE(creator.isFullScreen());
    EXPECT_FALSE(creator.isMinimized());
    EXPECT_FALSE(creator.isActive());
    EXPECT_FALSE(creator.isEndRequested());
    EXPECT_EQ(creator.mouseWheel(), 0);
}

TEST_F(WindowProcedure, CloseOnlyRequestsTheEnd)
{
    send(message(MessageType::Close));
    EXPECT_TRUE(creator.isEndRequested());
    EXPECT_FALSE(impl().mEnded);
}

TEST_F(WindowProcedure, WheelSteps)
{
    struct Case {
        int delta;
        int step;
    } cases[] = {{120, 1}, {1, 1}, {-120, -1}, {0, -1}, {360, 1}};
    for (const Case& c : cases) {
        send(wheel(c.delta));
        EXPECT_EQ(creator.mouseWheel(), c.step) << c.delta;
        EXPECT_EQ(creator.mouseWheel(), 0) << c.delta;
    }
    // Only the last notch not yet read counts.
    send(wheel(120));
    send(wheel(-120));
    EXPECT_EQ(creator.mouseWheel(), -1);
}

TEST_F(WindowProcedure, ActivationAndMinimising)
{
    Message activate = message(MessageType::Activate);
    activate.active = true;
    send(activate);
    EXPECT_TRUE(creator.isActive());
    activate.minimized = true;
    send(activate);
    EXPECT_FALSE(creator.isActive());

    send(command(SysCommand::Minimize));
    EXPECT_TRUE(creator.isMinimized());
    EXPECT_FALSE(creator.isActive());
    send(command(SysCommand::Restore));
    EXPECT_FALSE(creator.isMinimized());
    EXPECT_TRUE(creator.isActive());
}

TEST_F(WindowProcedure, AltEnterTogglesAndMaximiseEntersFullScreen)
{
    send(altKey(platform::SysKey::Other));
    EXPECT_FALSE(creator.isFullScreen());
    send(altKey(platform::SysKey::Return));
    EXPECT_TRUE(creator.isFullScreen());
    send(altKey(platform::SysKey::Return));
    EXPECT_FALSE(creator.isFullScreen());

    // Maximise never toggles back.
    send(command(SysCommand::Maximize));
    EXPECT_TRUE(creator.isFullScreen());
    send(command(SysCommand::Maximize));
    EXPECT_TRUE(creator.isFullScreen());
}

TEST_F(WindowProcedure, ForbiddenFullScreenIgnoresTheUser)
{
    WindowCreator::Configuration().forbidFullScreen(true);
    send(altKey(platform::SysKey::Return));
    send(command(SysCommand::Maximize));
    EXPECT_FALSE(creator.isFullScreen());
    // The program itself may still switch.
    creator.enableFullScreen(true);
    EXPECT_TRUE(creator.isFullScreen());
}

TEST(WindowMessages, TranslationOfSdlEvents)
{
    Message m;
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.y = 2;
    ASSERT_TRUE(platform::Window::translate(event, &m));
    EXPECT_EQ(m.type, MessageType::MouseWheel);
    EXPECT_EQ(m.wheelDelta, 240);
    event.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    ASSERT_TRUE(platform::Window::translate(event, &m));
    EXPECT_EQ(m.wheelDelta, -240);
    // Sideways scrolling is no wheel message.
    event.wheel.y = 0;
    event.wheel.x = 1;
    EXPECT_FALSE(platform::Window::translate(event, &m));

    event = SDL_Event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = SDLK_RETURN;
    EXPECT_FALSE(platform::Window::translate(event, &m)) << "a plain key is no system key";
    event.key.keysym.mod = KMOD_LALT;
    ASSERT_TRUE(platform::Window::translate(event, &m));
    EXPECT_EQ(m.type, MessageType::SysKeyDown);
    EXPECT_EQ(m.key, platform::SysKey::Return);
    event.key.repeat = 1;
    EXPECT_FALSE(platform::Window::translate(event, &m)) << "a held Alt+Enter switches once";

    event = SDL_Event{};
    event.type = SDL_WINDOWEVENT;
    struct Case {
        Uint8 windowEvent;
        MessageType type;
    } cases[] = {
        {SDL_WINDOWEVENT_CLOSE, MessageType::Close},          {SDL_WINDOWEVENT_FOCUS_GAINED, MessageType::Activate},
        {SDL_WINDOWEVENT_MINIMIZED, MessageType::SysCommand}, {SDL_WINDOWEVENT_MAXIMIZED, MessageType::SysCommand},
        {SDL_WINDOWEVENT_RESTORED, MessageType::SysCommand},
    };
    for (const Case& c : cases) {
        event.window.event = c.windowEvent;
        ASSERT_TRUE(platform::Window::translate(event, &m));
        EXPECT_EQ(m.type, c.type);
    }
    event.window.event = SDL_WINDOWEVENT_MAXIMIZED;
    platform::Window::translate(event, &m);
    EXPECT_EQ(m.command, SysCommand::Maximize);
    event.type = SDL_MOUSEMOTION;
    EXPECT_FALSE(platform::Window::translate(event, &m));
}

// A switch the window system refuses (here: the window never opened) leaves
// the flag as it was, so nothing downstream follows a state the window lacks.
TEST_F(WindowProcedure, ARefusedSwitchKeepsTheFlag)
{
    impl().mStarted = true;
    creator.enableFullScreen(true);
    EXPECT_FALSE(creator.isFullScreen());
    send(altKey(platform::SysKey::Return));
    send(command(SysCommand::Maximize));
    EXPECT_FALSE(creator.isFullScreen());
    impl().mFullScreen = true;
    creator.enableFullScreen(false);
    EXPECT_TRUE(creator.isFullScreen());
}

// The rectangle a window returns to keeps its client size whatever frame the
// window has when it gets there; here with a frame 4 pixels thick and a
// 24-pixel title bar.
TEST(WindowRectangle, LeavingFullScreenKeepsTheClientSize)
{
    const platform::WindowFrame frame{4, 24, 4, 4};
    const platform::WindowFrame none;

    // Windowed at (30, 40), to full screen and back, the frame read again
    // afterwards or not yet known.
    platform::WindowRectangle saved = platform::frameRectangle(30, 40, 320, 200, frame);
    EXPECT_EQ(saved.left, 26);
    EXPECT_EQ(saved.top, 16);
    EXPECT_EQ(saved.right, 354);
    EXPECT_EQ(saved.bottom, 244);
    for (const platform::WindowFrame& now : {frame, none}) {
        platform::ClientPlacement back = platform::clientPlacement(saved, now);
        EXPECT_EQ(back.x, 30);
        EXPECT_EQ(back.y, 40);
        EXPECT_EQ(back.width, 320);
        EXPECT_EQ(back.height, 200);
    }

    // Started in full screen: the rectangle at the origin is measured without
    // a frame; leaving puts the client inside the frame the window then has,
    // with the frame's corner at (0, 0).
    platform::WindowRectangle atOrigin = platform::frameRectangle(0, 0, 320, 200, none);
    platform::ClientPlacement left = platform::clientPlacement(atOrigin, frame);
    EXPECT_EQ(left.x, 4);
    EXPECT_EQ(left.y, 24);
    EXPECT_EQ(left.width, 320);
    EXPECT_EQ(left.height, 200);
}

} // namespace
