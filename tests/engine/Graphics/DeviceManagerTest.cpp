/*
 * Tests the graphics manager's device handling: creation, frames, viewports, loss and reset, mode
 * switches and screenshots. The factory installed in SetUp() gives the manager a system that
 * reports to the shared gRecorder, which supplies display modes, logs calls and returns injected
 * failures. A typical test creates the manager, injects a result, runs a frame or a restore, and
 * compares the log with the manager's state. Failures that stop the program run in child
 * processes.
 */
#include "ManagerImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "RecordingDevice.h"

#include <algorithm>
#include <limits>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
namespace gpu = platform::gpu;
using Tarvik::Graphics::Manager;

namespace {

// Global because the factory receives just a window handle and has no other way to reach the
// recorder.
std::shared_ptr<gpu::Recorder> gRecorder;

std::unique_ptr<gpu::System> recordingSystem(Tarvik::WindowHandle)
{
    return gpu::createRecordingSystem(gRecorder);
}

// A graphics manager over a recording device: nothing is drawn, every call
// is logged, failures are injected.
class DeviceManager : public testing::Test {
protected:
    void SetUp() override
    {
        gRecorder = std::make_shared<gpu::Recorder>();
        Tarvik::Graphics::setSystemFactory(recordingSystem);
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        gDebugStream.create();
    }

    // The manager goes first, while the recorder and debug stream it may use still exist. In the
    // death tests the parent process creates no manager, so destroy() must also accept having
    // none.
    void TearDown() override
    {
        Manager::destroy();
        gDebugStream.destroy();
        Tarvik::Graphics::setSystemFactory(nullptr);
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        gRecorder.reset();
    }

    // Vsync is on here. The calls made during creation are dropped from the log, so a test sees
    // just what it causes itself.
    void create(bool fullScreen = false, bool antialias = false)
    {
        Manager::create(nullptr, 800, 600, fullScreen, true, antialias);
        gRecorder->clearCalls();
    }

    void frame()
    {
        Manager graphics = Manager::instance();
        graphics.beginDraw();
        graphics.endDraw();
    }

    // The first calls logged; a successful reset sends the default states
    // after them.
    std::vector<std::string> firstCalls(std::size_t count)
    {
        const std::vector<std::string>& calls = gRecorder->calls();
        // The count is cut to the log's length, so a short log fails the comparison instead of
        // reading past the end.
        return std::vector<std::string>(calls.begin(), calls.begin() + std::min(count, calls.size()));
    }

    // Runs restore and returns what it wrote to the log.
    std::string restoreAndLog()
    {
        testing::internal::CaptureStderr();
        Manager::instance().restore();
        return testing::internal::GetCapturedStderr();
    }
};

TEST_F(DeviceManager, CreationPicksTheDeviceAndPresentParameters)
{
    // The two counts differ so that the result shows which one was used: 2 windowed levels give
    // quality 1, while the full-screen count of 1 would give 0.
    gRecorder->windowedQualityLevels = 2;
    gRecorder->fullScreenQualityLevels = 1;
    // Fails one call only, so the hardware attempt is refused and the software attempt goes
    // through.
    gRecorder->inject("CreateDevice", gpu::NOT_AVAILABLE);
    Manager::create(nullptr, 800, 600, false, false, true);
    const auto& calls = gRecorder->calls();
    // Hardware vertex processing is tried first; its failure falls back to
    // software. Windowed uses the requested size, quality count - 1.
    EXPECT_THAT(calls,
                testing::Contains("CreateDevice hardware 800x600 windowed vsync=0 multisample=1/1 : NOT_AVAILABLE"));
    EXPECT_THAT(calls, testing::Contains("CreateDevice software 800x600 windowed vsync=0 multisample=1/1"));

    int x, y, width, height;
    Manager::instance().getViewport(&x, &y, &width, &height);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // A caller may pass null for the values it does not want.
    Manager::instance().getViewport(nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(Manager::instance().frameId(), 0);
    EXPECT_TRUE(Manager::instance().canRender());
}

// A multisample query that fails other than by an invalid call only turns
// multisampling off.
TEST_F(DeviceManager, AFailedMultisampleQueryMeansNoMultisampling)
{
    gRecorder->windowedQualityLevels = 2;
    // The levels above would allow multisampling, so only the failed query can turn it off. The
    // count of 2 makes a second query fail as well.
    gRecorder->inject("CheckDeviceMultiSampleType", gpu::INVALID_DEVICE, 2);
    Manager::create(nullptr, 800, 600, false, false, true);
    EXPECT_FALSE(gRecorder->lastParameters.multisample);
}

TEST_F(DeviceManager, FullScreenUsesTheChosenModeAndLetterboxes)
{
    // Desktop 1920 x 1080 with 1280 x 720 among its modes.
    gRecorder->modes = {{1920, 1080, 60}, {1600, 900, 60}, {1280, 720, 60}, {800, 600, 60}};
    create(true);
    EXPECT_EQ(gRecorder->lastParameters.backBufferWidth, 1280);
    EXPECT_EQ(gRecorder->lastParameters.backBufferHeight, 720);
    EXPECT_FALSE(gRecorder->lastParameters.windowed);
    EXPECT_FALSE(gRecorder->lastParameters.multisample);
    frame();
    // The clear happens under the full 1280 x 720 viewport, so the side bars are covered too, and
    // only then is the viewport narrowed. An 800 x 600 picture scaled to 720 rows is 720 * 800 /
    // 600 = 960 wide, which leaves 320 columns for the two bars.
    EXPECT_THAT(gRecorder->calls(), ElementsAre("BeginScene", "SetViewport 0 0 1280 720 0 1", "Clear 3 00000000 1 0",
                                                "SetViewport 159 0 960 720 0 1", "EndScene", "Present"));
    float scale;
    Tarvik::Math::Vector2 offset;
    Manager::instance().getPointerModifier(&scale, &offset);
    // The pointer goes the opposite way, from screen to virtual size. For example, x = 1120 plus
    // the offset of -160 is 960, and 960 * 600 / 720 gives 800, the right edge.
    EXPECT_NEAR(scale, 600.f / 720.f, 1e-6f);
    EXPECT_FLOAT_EQ(offset.x, -160.f);
    // The virtual viewport stays the requested size.
    int width;
    Manager::instance().getViewport(nullptr, nullptr, &width, nullptr);
    EXPECT_EQ(width, 800);
}

TEST_F(DeviceManager, WindowedFrameAndPointerAreOneToOne)
{
    create();
    frame();
    // Back buffer and requested size are equal, so the second viewport repeats the first and the
    // pointer needs no change.
    EXPECT_THAT(gRecorder->calls(), ElementsAre("BeginScene", "SetViewport 0 0 800 600 0 1", "Clear 3 00000000 1 0",
                                                "SetViewport 0 0 800 600 0 1", "EndScene", "Present"));
    EXPECT_EQ(Manager::instance().frameId(), 1);
    float scale;
    Tarvik::Math::Vector2 offset;
    Manager::instance().getPointerModifier(&scale, &offset);
    EXPECT_EQ(scale, 1.f);
    EXPECT_EQ(offset.x, 0.f);
    EXPECT_EQ(offset.y, 0.f);
}

TEST_F(DeviceManager, LostDeviceWaitsThenResets)
{
    create();
    Manager graphics = Manager::instance();
    // A lost device is the one Present failure here that does not stop the program; it only bars
    // rendering until restore() succeeds.
    gRecorder->inject("Present", gpu::DEVICE_LOST);
    frame();
    // A failed present still counts the frame.
    EXPECT_EQ(graphics.frameId(), 1);
    EXPECT_FALSE(graphics.canRender());

    // Still lost: no reset is tried and nothing is logged.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_LOST);
    gRecorder->clearCalls();
    EXPECT_EQ(restoreAndLog(), "");
    EXPECT_THAT(gRecorder->calls(), ElementsAre("TestCooperativeLevel : DEVICE_LOST"));
    EXPECT_FALSE(graphics.canRender());

    // Resettable, but the reset fails: logged, still unable to render.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_NOT_RESET);
    gRecorder->inject("Reset", gpu::DEVICE_LOST);
    EXPECT_THAT(restoreAndLog(), HasSubstr("Graphics-restore() : OpenGL Device Reset Failed\n"));
    EXPECT_FALSE(graphics.canRender());

    // The injected Reset failure was used up by the attempt before, so this reset goes through.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_NOT_RESET);
    gRecorder->clearCalls();
    EXPECT_THAT(restoreAndLog(), HasSubstr("Graphics-restore() : OpenGL Device Reset Succeeded\n"));
    EXPECT_THAT(firstCalls(2), ElementsAre("TestCooperativeLevel : DEVICE_NOT_RESET",
                                           "Reset 800x600 windowed vsync=1 multisample=0/0"));
    EXPECT_TRUE(graphics.canRender());

    // Restoring a device that renders does nothing.
    gRecorder->clearCalls();
    EXPECT_EQ(restoreAndLog(), "");
    EXPECT_TRUE(gRecorder->calls().empty());
}

TEST_F(DeviceManager, TheFrameCounterWrapsAfterItsLargestValue)
{
    create();
    // Set directly, since counting up to this value would take over two thousand million frames.
    Tarvik::Graphics::gManagerImpl->mFrameId = std::numeric_limits<int>::max();
    frame();
    // 2147483647 is followed by -2147483648. Signed overflow is undefined in C++, so the counter
    // must not rely on a plain int increment to get there.
    EXPECT_EQ(Manager::instance().frameId(), std::numeric_limits<int>::min());
    frame();
    EXPECT_EQ(Manager::instance().frameId(), std::numeric_limits<int>::min() + 1);
}

TEST_F(DeviceManager, FullScreenSwitchTakesEffectAtRestore)
{
    create();
    Manager graphics = Manager::instance();
    // Asking for the mode already in use changes nothing, so rendering goes on.
    graphics.enableFullScreen(false);
    EXPECT_TRUE(graphics.canRender());

    // The switch only records the new mode and bars rendering. The device is untouched until
    // restore(), so a caller that never restores cannot draw again.
    graphics.enableFullScreen(true);
    EXPECT_FALSE(graphics.canRender());
    EXPECT_TRUE(gRecorder->calls().empty());
    restoreAndLog();
    EXPECT_TRUE(graphics.canRender());
    // The device itself reports no trouble here, yet it is reset because the mode has changed. The
    // size comes from the display modes, not from the requested 800 x 600.
    EXPECT_THAT(firstCalls(2), ElementsAre("TestCooperativeLevel", "Reset 1280x720 fullscreen vsync=1 multisample=0/0"));

    // Going back to windowed takes up the requested size again, so it must survive the full-screen
    // reset.
    graphics.enableFullScreen(false);
    restoreAndLog();
    EXPECT_EQ(gRecorder->lastParameters.backBufferWidth, 800);
    EXPECT_TRUE(gRecorder->lastParameters.windowed);
}

TEST_F(DeviceManager, ScreenshotRequestWithAnEmptyNameWaits)
{
    create();
    Manager graphics = Manager::instance();
    // The request stays pending without a name, and frames run normally until a later call
    // supplies one.
    graphics.captureScreen("");
    frame();
    EXPECT_TRUE(Tarvik::Graphics::gManagerImpl->mScreenshotRequested);
    EXPECT_FALSE(gRecorder->called("ReadBackBuffer"));
    // A name of no image format: the back buffer is read, and the writer
    // (tested with the textures) has nothing to queue without a file manager.
    graphics.captureScreen("snapshot/ss0");
    gRecorder->clearCalls();
    frame();
    EXPECT_FALSE(Tarvik::Graphics::gManagerImpl->mScreenshotRequested);
    // The back buffer is read before the scene ends, once.
    EXPECT_THAT(gRecorder->calls(), testing::IsSupersetOf({"ReadBackBuffer", "EndScene"}));
    // Index 4 follows BeginScene, SetViewport, Clear and SetViewport, which puts the read just
    // ahead of EndScene.
    EXPECT_EQ(gRecorder->calls()[4], "ReadBackBuffer");
    gRecorder->clearCalls();
    // The request was cleared by the frame that served it, so a further frame reads nothing.
    frame();
    EXPECT_FALSE(gRecorder->called("ReadBackBuffer"));
}

using DeviceManagerDeathTest = DeviceManager;

namespace {

// A device call that fails with a result, and the message it stops with.
struct FailureCase {
    const char* call;
    gpu::Result result;
    const char* message;
};

} // namespace

// GoogleTest runs suites whose names end in DeathTest before the others, which is what the alias
// of the fixture is for.
TEST_F(DeviceManagerDeathTest, FailuresStopWithTheirMessages)
{
    // The message does not always name the injected result: a BeginScene or EndScene refused as an
    // invalid call is reported as a driver error. ReadBackBuffer has a different prefix for each
    // of its two results.
    FailureCase cases[] = {
        {"Present", gpu::INVALID_CALL, "Present : INVALID CALL"},
        {"Present", gpu::DRIVER_INTERNAL_ERROR, "Present : DRIVER INTERNAL ERROR"},
        {"BeginScene", gpu::INVALID_CALL, "BeginScene : DRIVER INTERNAL ERROR"},
        {"EndScene", gpu::INVALID_CALL, "EndScene : DRIVER INTERNAL ERROR"},
        {"Clear", gpu::INVALID_CALL, "Clear : INVALIDCALL"},
        {"SetViewport", gpu::INVALID_CALL, "SetViewport : INVALID CALL"},
        {"ReadBackBuffer", gpu::INVALID_CALL, "GetBackBuffer : INVALID CALL"},
        {"ReadBackBuffer", gpu::OUT_OF_VIDEO_MEMORY, "CreateRenderTarget : OUT OF VIDEO MEMORY"},
    };
    // The failure is injected after create(), so it is met by the frame and not by the setup. The
    // screenshot request is there for the ReadBackBuffer cases, as a frame without one never reads
    // the back buffer.
    for (const FailureCase& c : cases) {
        EXPECT_EXIT(
            {
                create();
                Manager::instance().captureScreen("ss");
                gRecorder->inject(c.call, c.result);
                frame();
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.call;
    }
}

TEST_F(DeviceManagerDeathTest, CreationAndResetFailuresStop)
{
    // These failures are injected before the manager exists, since creation itself must meet them.
    // Antialiasing is requested so that the multisample query is made at all.
    FailureCase creation[] = {
        {"CreateDevice", gpu::INVALID_CALL, "CreateDevice : INVALID CALL"},
        {"CreateDevice", gpu::NOT_AVAILABLE, "CreateDevice : NOT AVAILABLE"},
        {"CreateDevice", gpu::OUT_OF_VIDEO_MEMORY, "CreateDevice : OUT OF VIDEO MEMORY"},
        {"CreateDevice", gpu::UNKNOWN_ERROR, "CreateDevice : unknown error"},
        {"GetAdapterDisplayMode", gpu::INVALID_CALL, "GetAdapterDisplayMode : INVALID CALL"},
        {"CheckDeviceMultiSampleType", gpu::INVALID_CALL, "CheckDeviceMultiSampleType : INVALID CALL"},
    };
    for (const FailureCase& c : creation) {
        // Both device attempts fail with the same code.
        EXPECT_EXIT(
            {
                gRecorder->inject(c.call, c.result, 2);
                Manager::create(nullptr, 800, 600, false, true, true);
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.message;
    }

    FailureCase restoring[] = {
        {"TestCooperativeLevel", gpu::DRIVER_INTERNAL_ERROR, "TestCooperativeLevel : DRIVER INTERNAL ERROR"},
        {"Reset", gpu::DRIVER_INTERNAL_ERROR, "Reset : DRIVER INTERNAL ERROR"},
        {"Reset", gpu::OUT_OF_VIDEO_MEMORY, "Reset : OUT OF VIDEO MEMORY"},
    };
    // restore() does nothing while the device can render, so the switch to full screen is needed
    // to make it reach the failing call.
    for (const FailureCase& c : restoring) {
        EXPECT_EXIT(
            {
                create();
                Manager::instance().enableFullScreen(true);
                gRecorder->inject(c.call, c.result);
                Manager::instance().restore();
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr(c.message))
            << c.message;
    }

    // Only one manager may exist at a time. The second create() stops on an assertion, whose
    // message holds the checked expression.
    EXPECT_EXIT(
        {
            create();
            create();
        },
        testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr("!gManagerImpl"));
}

TEST_F(DeviceManagerDeathTest, NoSystemStops)
{
    // Set in the parent before the child starts, so the child uses it too; TearDown() removes it.
    // An empty system pointer must stop creation before a device is asked for.
    Tarvik::Graphics::setSystemFactory([](Tarvik::WindowHandle) { return std::unique_ptr<gpu::System>(); });
    EXPECT_EXIT(Manager::create(nullptr, 800, 600, false, true, false),
                testing::ExitedWithCode(Tarvik::kAssertionExitCode), HasSubstr("Direct3D creation failed."));
}

} // namespace
