/*
 * Runs the whole program through WindowCreator::run() and checks the way it starts, paces its
 * frames and ends. Each test puts its behaviour into the global gTestGame, whose hooks run inside
 * run(), so checks on the live window or device happen in the update hook and the results are
 * compared after run() returns. Tests end the loop by pushing an SDL close event, by making the
 * graphics start fail or by throwing from the game. The fixture resets the game before a test and
 * the framework services after it.
 */
#include "FrameworkTestGame.h"

#include "Framework/src/Services.h"
#include "WindowCreator/src/Impl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "platform/gpu/DriverPinning.h"

#include <SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using Tarvik::Framework;
using Tarvik::WindowCreator;
using testing::HasSubstr;

// The whole program with the real window, worker pool and OpenGL device on
// SDL's offscreen driver.
namespace {

// A u8 literal has its own character type in C++20, and char may alias its bytes, so the cast
// gives the same UTF-8 text without converting it.
std::string utf8(const char8_t* text)
{
    return reinterpret_cast<const char*>(text);
}

void configureWindow(Framework framework, Framework::Configuration c)
{
    c.setWidth(400);
    c.setHeight(300);
    c.setTitle("ソルマリカ ver1.00");
    c.setExtraThreadNumber(1);
    framework.setFrameRate(60);
}

class FrameworkRun : public testing::Test {
protected:
    // gTestGame is global and its hooks capture a test's locals by reference, so hooks left from
    // an earlier test must be gone before the next run().
    void SetUp() override { gTestGame = TestGame(); }
    void TearDown() override { Tarvik::resetFrameworkServices(); }
};

TEST_F(FrameworkRun, RunsPacedFramesAndEndsWhenTheWindowIsClosed)
{
    gTestGame.configure = configureWindow;
    std::string title;
    int width = 0, height = 0;
    bool sawEnd = false;
    std::uint32_t first = 0, last = 0;
    // updates is raised before this hook is called, so the first call sees 1.
    gTestGame.update = [&](Framework framework) {
        SDL_Window* window = SDL_GL_GetCurrentWindow();
        WindowCreator creator;
        if (gTestGame.updates == 1) {
            title = SDL_GetWindowTitle(window);
            SDL_GetWindowSize(window, &width, &height);
            first = creator.time();
        }
        // Update 10 only queues the close, so the loop goes round once more and update 11 is the
        // one that sees the end request.
        if (gTestGame.updates == 10) {
            last = creator.time();
            SDL_Event close{};
            close.type = SDL_WINDOWEVENT;
            close.window.event = SDL_WINDOWEVENT_CLOSE;
            close.window.windowID = SDL_GetWindowID(window);
            SDL_PushEvent(&close);
        }
        // Overwritten in each update, so after run() it holds what the last update saw.
        sawEnd = framework.isEndRequested();
    };
    EXPECT_EQ(WindowCreator::run(), 0);
    EXPECT_EQ(title, utf8(u8"ソルマリカ ver1.00"));
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 300);
    // The close is handled in the next pass, whose frame still runs.
    EXPECT_EQ(gTestGame.updates, 11);
    EXPECT_TRUE(sawEnd);
    // Updates 1 and 10 are nine intervals apart, so at least 9 * 16 = 144 ms must pass. There is
    // no upper limit, which lets a slow machine pass.
    EXPECT_GE(last - first, 9u * 16u) << "frames are paced to 16 ms";
}

// A game that draws in every update, closed while the window is minimised or
// while the device is lost: its last update draws too (the OpenGL device
// refuses a draw outside a frame), and the program ends cleanly.
TEST_F(FrameworkRun, ClosedWhileMinimisedOrWithTheDeviceLostEndsCleanly)
{
    enum class Skip { Minimised, DeviceLost };
    for (Skip skip : {Skip::Minimised, Skip::DeviceLost}) {
        SCOPED_TRACE(skip == Skip::Minimised ? "minimised" : "device lost");
        // SetUp() runs once for the test, not once for each turn of this loop, so the update count
        // and hooks are reset here.
        gTestGame = TestGame();
        gTestGame.configure = configureWindow;
        // Declared outside the hook so that the buffer lasts from one update to the next. It is
        // created in the first update because the device exists only while run() is working.
        Tarvik::Graphics::VertexBuffer triangle;
        bool lastSawEnd = false;
        gTestGame.update = [&](Framework framework) {
            Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
            if (!triangle) {
                triangle = Tarvik::Graphics::VertexBuffer::create(3);
            }
            graphics.setVertexBuffer(triangle);
            graphics.draw(0, 1, Tarvik::Graphics::PRIMITIVE_TRIANGLE);
            if (gTestGame.updates == 3) {
                platform::Window& window = Tarvik::gWindowCreatorImpl->mWindow;
                if (skip == Skip::Minimised) {
                    platform::Message minimise;
                    minimise.type = platform::MessageType::SysCommand;
                    minimise.command = platform::SysCommand::Minimize;
                    window.postMessage(minimise);
                } else {
                    // Full screen under the device: its next present loses it.
                    SDL_SetWindowFullscreen(window.sdlWindow(), SDL_WINDOW_FULLSCREEN_DESKTOP);
                }
                // Queued in the same update as the minimise or mode change, so the close arrives
                // while no frame can be shown.
                SDL_Event close{};
                close.type = SDL_WINDOWEVENT;
                close.window.event = SDL_WINDOWEVENT_CLOSE;
                close.window.windowID = SDL_GetWindowID(window.sdlWindow());
                SDL_PushEvent(&close);
            }
            lastSawEnd = framework.isEndRequested();
            // The buffer has to go while the device is still there, and this is the last update.
            // Unbinding it first leaves the manager no claim on it when the test's handle is
            // released.
            if (lastSawEnd) {
                graphics.setVertexBuffer(nullptr);
                triangle.release();
            }
        };
        EXPECT_EQ(WindowCreator::run(), 0);
        // Update 3 queues the close and update 4 sees it, with the frame skipped in between.
        EXPECT_EQ(gTestGame.updates, 4) << "three frames, then one update without a frame shown";
        EXPECT_TRUE(lastSawEnd);
        EXPECT_FALSE(triangle);
    }
}

TEST_F(FrameworkRun, AFailedStartShutsDownWhatCameUpAndReturnsZero)
{
    gTestGame.configure = configureWindow;
    // Static because the replacement services are plain function pointers, whose lambdas cannot
    // capture locals. The separate assignment clears it again if the test is repeated in one
    // process.
    static bool threadingDown;
    threadingDown = false;
    Tarvik::FrameworkServices& services = Tarvik::frameworkServices();
    services.createGraphics = [](Tarvik::WindowHandle, int, int, bool, bool, bool) {
        platform::gpu::keepDriverLoaded();
        throw std::runtime_error("no device");
    };
    services.destroyGraphics = [] { ADD_FAILURE() << "graphics never came up"; };
    static void (*realDestroyThreading)() = services.destroyThreading;
    // Wraps the real function instead of replacing it, so the worker threads that did start are
    // still shut down.
    services.destroyThreading = [] {
        threadingDown = true;
        realDestroyThreading();
    };
    testing::internal::CaptureStderr();
    int exitCode = WindowCreator::run();
    std::string output = testing::internal::GetCapturedStderr();
    // The exit code is zero even though the start failed, so the message on stderr is what tells
    // this run from a normal one.
    EXPECT_EQ(exitCode, 0);
    EXPECT_THAT(output, HasSubstr(utf8(
                            u8"[致命的エラー] 致命的な問題があり、起動できません。申し訳ありませんが終了いたします")));
    EXPECT_TRUE(threadingDown);
    EXPECT_EQ(gTestGame.updates, 0) << "the game never runs";
}

TEST_F(FrameworkRun, AThrowingGameShowsTheContinuationBoxAndEndsAtOnce)
{
    // The statement runs in a child process, so the hooks set there never reach the parent. Unlike
    // a failed start, this ends with the assertion exit code and does not return from run().
    EXPECT_EXIT(
        {
            gTestGame.configure = configureWindow;
            gTestGame.update = [](Framework) { throw std::runtime_error("bad data"); };
            WindowCreator::run();
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode),
        HasSubstr(utf8(u8"[致命的エラー] 致命的な問題があり、継続できません。申し訳ありませんが終了いたします")));
}

} // namespace
