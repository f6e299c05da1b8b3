/*
 * Runs WindowCreator::run() from start to finish, with this program supplying the configure, start
 * and update callbacks. The callbacks forward to the functions held in one global scenario, which
 * the fixture replaces before each test. A test fills in the scenario, calls run(), and checks
 * afterwards what its lambdas recorded in captured locals. The implementation object is reached
 * from inside the callbacks, because the global pointer to it is null again once run() has
 * returned. An update normally has to call end() itself, or the loop would go on.
 */
#include "Impl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Exception.h"
#include "WindowHandleImpl.h"
#include "platform/gpu/DriverPinning.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Tarvik::WindowCreator;
using testing::HasSubstr;

// This program stands in for the framework: each test sets what the three
// callbacks do.
namespace {

// The defaults are lambdas that do nothing, so a test sets just the callbacks it needs; calling an
// empty std::function would throw std::bad_function_call.
struct Scenario {
    std::function<void(WindowCreator::Configuration&)> configure = [](WindowCreator::Configuration&) {};
    std::function<void(Tarvik::WindowHandle)> start = [](Tarvik::WindowHandle) {};
    std::function<void(int pass)> update = [](int) {};
    int passes = 0;
};

Scenario gScenario;

// Standard error and SDL see UTF-8; plain literals here are CP932.
std::string utf8(const char8_t* text)
{
    // Reading the bytes of char8_t text through a char pointer is allowed by the aliasing rules
    // and changes none of them.
    return reinterpret_cast<const char*>(text);
}

platform::Message wheelMessage()
{
    platform::Message m;
    m.type = platform::MessageType::MouseWheel;
    // mouseWheel() reports the direction and not the size, so this delta reads back as 1.
    m.wheelDelta = 120;
    return m;
}

} // namespace

void WindowCreator::configure(Configuration configuration)
{
    gScenario.configure(configuration);
}

void WindowCreator::start(Tarvik::WindowHandle window)
{
    platform::gpu::keepDriverLoaded();
    gScenario.start(window);
}

void WindowCreator::update()
{
    // Counted before the call, so the first update sees pass 1, and a pass that throws is counted
    // too.
    gScenario.update(++gScenario.passes);
}

class MessageLoop : public testing::Test {
protected:
    void SetUp() override { gScenario = Scenario(); }
};

TEST_F(MessageLoop, OpensTheConfiguredWindowAndWorksOffOneMessagePerFrame)
{
    gScenario.configure = [](WindowCreator::Configuration& c) {
        c.setWidth(320);
        c.setHeight(200);
        c.setTitle("ソルマリカ ver1.00");
    };
    std::string title;
    int width = 0, height = 0;
    gScenario.start = [&](Tarvik::WindowHandle window) {
        title = SDL_GetWindowTitle(Tarvik::platformWindow(window)->sdlWindow());
        SDL_GetWindowSize(Tarvik::platformWindow(window)->sdlWindow(), &width, &height);
    };
    std::vector<int> wheel;
    int endedAt = 0;
    gScenario.update = [&](int pass) {
        WindowCreator creator;
        platform::Window& window = Tarvik::gWindowCreatorImpl->mWindow;
        // Reading clears the step. It is read before pass 1 posts anything, so the first entry is
        // 0.
        wheel.push_back(creator.mouseWheel());
        if (pass == 1) {
            // A burst of three messages, then a close.
            for (int i = 0; i < 3; ++i) {
                window.postMessage(wheelMessage());
            }
            // The close goes through SDL's own queue, behind the three posted messages: passes 2,
            // 3 and 4 take a wheel message each and pass 5 takes the close.
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(window.sdlWindow());
            SDL_PushEvent(&close);
        }
        // The second condition keeps the first pass that saw the request, even if another update
        // were to follow.
        if (creator.isEndRequested() && endedAt == 0) {
            endedAt = pass;
            creator.end();
        }
    };
    EXPECT_EQ(WindowCreator::run(), 0);
    EXPECT_EQ(title, utf8(u8"ソルマリカ ver1.00")) << "the title reaches SDL as UTF-8";
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    // One wheel message per pass, each pass still running its frame; the
    // close comes fourth and is seen in the same pass.
    EXPECT_THAT(wheel, testing::ElementsAre(0, 1, 1, 1, 0));
    EXPECT_EQ(endedAt, 5);
    EXPECT_EQ(gScenario.passes, 5) << "no frame runs after end";
    EXPECT_EQ(Tarvik::gWindowCreatorImpl, nullptr);
}

TEST_F(MessageLoop, AFailedStartShowsTheStartUpBoxAndReturnsZero)
{
    gScenario.start = [](Tarvik::WindowHandle) { throw std::runtime_error("no device"); };
    bool endRequestedInUpdate = false;
    // No end() is called here: after the failed start the end must already be requested when the
    // single update runs.
    gScenario.update = [&](int) { endRequestedInUpdate = WindowCreator().isEndRequested(); };
    testing::internal::CaptureStderr();
    int exitCode = WindowCreator::run();
    std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(output, HasSubstr(utf8(
                            u8"[致命的エラー] 致命的な問題があり、起動できません。申し訳ありませんが終了いたします")));
    EXPECT_EQ(gScenario.passes, 1) << "one update shuts the engine down";
    EXPECT_TRUE(endRequestedInUpdate);
}

TEST_F(MessageLoop, AFailedFrameShowsTheContinuationBoxAndEndsAtOnce)
{
    // The failing frame ends the process, so it runs in the child of a death test; the scenario
    // set there does not reach the parent.
    EXPECT_EXIT(
        {
            gScenario.update = [](int) { throw Tarvik::EXCEPTION_FRAME_FAILED; };
            WindowCreator::run();
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode),
        HasSubstr(utf8(u8"[致命的エラー] 致命的な問題があり、継続できません。申し訳ありませんが終了いたします")));
}

TEST_F(MessageLoop, LongTitlesAreCutOnACharacterBoundary)
{
    // In CP932 ソ takes two bytes, making 102 + 2 = 104 in all. The cut falls within that
    // character, which must go as a whole, since a lead byte left alone would not convert to
    // UTF-8.
    std::string title(102, 'a');
    title += "ソ";
    gScenario.configure = [&](WindowCreator::Configuration& c) { c.setTitle(title.c_str()); };
    std::string shown;
    gScenario.start = [&](Tarvik::WindowHandle window) { shown = SDL_GetWindowTitle(Tarvik::platformWindow(window)->sdlWindow()); };
    gScenario.update = [](int) { WindowCreator().end(); };
    WindowCreator::run();
    EXPECT_EQ(shown, std::string(102, 'a'));
}

TEST_F(MessageLoop, FullScreenAndBackRestoresTheWindowRectangle)
{
    platform::WindowRectangle before, full, after;
    gScenario.update = [&](int) {
        WindowCreator creator;
        platform::Window& window = Tarvik::gWindowCreatorImpl->mWindow;
        // Moves the window away from the origin, so that coming back to (0, 0) could not pass for
        // a restored position.
        SDL_SetWindowPosition(window.sdlWindow(), 30, 40);
        before = window.rectangle();
        creator.enableFullScreen(true);
        full = window.rectangle();
        EXPECT_TRUE(window.isFullScreen());
        creator.enableFullScreen(false);
        after = window.rectangle();
        creator.end();
    };
    WindowCreator::run();
    EXPECT_EQ(full.left, 0);
    EXPECT_EQ(full.top, 0);
    EXPECT_GT(full.right - full.left, 320) << "full screen covers the desktop";
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(MessageLoop, StartingInFullScreenAndLeavingGoesToTheTopLeftCorner)
{
    // No windowed rectangle exists to return to here, so leaving full screen has to build one from
    // the configured 320 x 200 at the origin.
    gScenario.configure = [](WindowCreator::Configuration& c) {
        c.setWidth(320);
        c.setHeight(200);
        c.enableFullScreen(true);
    };
    bool fullAtStart = false;
    platform::WindowRectangle after;
    gScenario.update = [&](int) {
        WindowCreator creator;
        platform::Window& window = Tarvik::gWindowCreatorImpl->mWindow;
        fullAtStart = window.isFullScreen();
        creator.enableFullScreen(false);
        after = window.rectangle();
        creator.end();
    };
    WindowCreator::run();
    EXPECT_TRUE(fullAtStart);
    EXPECT_EQ(after.left, 0);
    EXPECT_EQ(after.top, 0);
    // The offscreen driver draws no frame, so the frame is the client area.
    EXPECT_EQ(after.right, 320);
    EXPECT_EQ(after.bottom, 200);
}
