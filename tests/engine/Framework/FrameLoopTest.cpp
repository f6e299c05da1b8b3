/*
 * Drives the framework through whole passes of WindowCreator::update and checks what reaches the
 * managers, the recording device and the game. The FrameLoop fixture puts fakes into the service
 * table; a typical test then sets gTestGame's callbacks, starts up, calls update a number of times
 * and reads gLog, gSleeps or the recorder. Time is the global gNow, so pacing can be checked to
 * the millisecond. The fakes must be in place before the framework is created, and the framework
 * must be gone before they are taken out again.
 */
#include "FrameworkTestGame.h"

#include "Framework/src/DebugScreen.h"
#include "Framework/src/Impl.h"
#include "Framework/src/Services.h"
#include "Graphics/src/ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/Exception.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/WindowCreator/WindowCreator.h"
#include "WindowCreator/src/Impl.h"
#include "RecordingDevice.h"
#include "platform/system/Clock.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Tarvik::Framework;
using Tarvik::WindowCreator;
using testing::ElementsAre;
namespace gpu = platform::gpu;

// The framework's logic with every manager faked: an injected clock that only
// sleeps move, a log of what was created and destroyed, and a recording
// graphics device.
namespace {

// In milliseconds. It stands still unless the fake sleep or a test's game update moves it, so a
// wait that never slept would not end.
std::uint32_t gNow;
std::vector<std::string> gLog;
std::vector<int> gSleeps;
std::shared_ptr<gpu::Recorder> gRecorder;

std::uint32_t fakeClock()
{
    return gNow;
}

// The factory behind the graphics manager's device. It hands over whatever gRecorder holds, so
// SetUp makes the recorder before anything can start.
std::unique_ptr<gpu::System> recordingSystem(Tarvik::WindowHandle)
{
    return gpu::createRecordingSystem(gRecorder);
}

// Fills the global service table with lambdas that write to gLog, where a leading ~ marks a
// destruction. Graphics alone goes on to the real manager, which then draws on the recording
// device.
void installFakes()
{
    Tarvik::FrameworkServices& s = Tarvik::frameworkServices();
    s.createThreading = [](int n) { gLog.push_back("threading " + std::to_string(n)); };
    s.destroyThreading = [] { gLog.push_back("~threading"); };
    s.createFileIO = [](const char* const* names, int count, int mode) {
        std::string line = "fileio";
        for (int i = 0; i < count; ++i) {
            line += std::string(" ") + names[i];
        }
        gLog.push_back(line + " mode " + std::to_string(mode));
    };
    s.destroyFileIO = [] { gLog.push_back("~fileio"); };
    s.createSound = [](Tarvik::WindowHandle) { gLog.push_back("sound"); };
    s.destroySound = [] { gLog.push_back("~sound"); };
    s.createInput = [](Tarvik::WindowHandle) { gLog.push_back("input"); };
    s.destroyInput = [] { gLog.push_back("~input"); };
    s.updateInput = [](float, const Tarvik::Math::Vector2&) {};
    s.createGraphics = [](Tarvik::WindowHandle window, int w, int h, bool fs, bool vsync, bool aa) {
        gLog.push_back("graphics " + std::to_string(w) + "x" + std::to_string(h) + (fs ? " fullscreen" : "") +
                       (vsync ? " vsync" : "") + (aa ? " antialias" : ""));
        Tarvik::Graphics::Manager::create(window, w, h, fs, vsync, aa);
    };
    s.destroyGraphics = [] {
        gLog.push_back("~graphics");
        Tarvik::Graphics::Manager::destroy();
    };
    s.sleep = [](int ms) {
        gSleeps.push_back(ms);
        // The clock has to move here, or the pacing loop would go on sleeping without ever
        // reaching its next frame.
        gNow += static_cast<std::uint32_t>(ms);
    };
}

class FrameLoop : public testing::Test {
protected:
    void SetUp() override
    {
        gNow = 1000;
        gLog.clear();
        gSleeps.clear();
        gTestGame = TestGame();
        gRecorder = std::make_shared<gpu::Recorder>();
        platform::setClockSource(fakeClock);
        Tarvik::Graphics::setSystemFactory(recordingSystem);
        Tarvik::Graphics::setCoreNumberSource([] { return 2; });
        installFakes();
        Tarvik::gWindowCreatorImpl = new WindowCreator::Impl();
    }

    void TearDown() override
    {
        // A test that ended the game has had its framework destroyed within update already.
        // Otherwise it goes first, since destroying it calls the fake services that the lines
        // below take out.
        if (Tarvik::gFrameworkImpl != nullptr) {
            Framework::destroy();
        }
        delete Tarvik::gWindowCreatorImpl;
        Tarvik::gWindowCreatorImpl = nullptr;
        Tarvik::resetFrameworkServices();
        Tarvik::Graphics::setSystemFactory(nullptr);
        Tarvik::Graphics::setCoreNumberSource(nullptr);
        platform::setClockSource(nullptr);
        gRecorder.reset();
    }

    // The window creator's configure and start, as its entry calls them.
    void startUp()
    {
        // This local hides the member of the same name. The tests carry on with the member, which
        // works because the state lives in the globals and not in the object.
        WindowCreator creator;
        creator.configure(WindowCreator::Configuration());
        creator.start(nullptr);
        gLog.clear();
        gRecorder->clearCalls();
    }

    int presents() const
    {
        int n = 0;
        for (const std::string& call : gRecorder->calls()) {
            // An exact match: the recorder adds the result to a failed call, as in
            // "TestCooperativeLevel : DEVICE_LOST", so a Present that failed is not counted.
            n += call == "Present" ? 1 : 0;
        }
        return n;
    }

    // Constructed with the fixture, before SetUp allocates gWindowCreatorImpl, so it is of use
    // only from SetUp on.
    WindowCreator creator;
};

TEST_F(FrameLoop, DefaultsAndLoadModeRules)
{
    Framework::create();
    Framework framework = Framework::instance();
    EXPECT_EQ(framework.width(), 640);
    EXPECT_EQ(framework.height(), 480);
    EXPECT_STREQ(framework.title(), "A Tarvik Framework Application");
    EXPECT_FALSE(framework.isFullScreen());
    EXPECT_FALSE(framework.isFullScreenForbidden());
    EXPECT_EQ(Tarvik::gFrameworkImpl->mFrameInterval, 0);

    struct Case {
        int given, stored;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}, {100, 1}};
    // Modes 0 to 2 are kept and the others tried, on either side of that range, become 1. Each
    // Configuration is a temporary, so the value must land in the framework's own state.
    for (const Case& c : cases) {
        Framework::Configuration().setLoadMode(c.given);
        EXPECT_EQ(Tarvik::gFrameworkImpl->mLoadMode, c.stored) << c.given;
    }
    framework.setFrameRate(60);
    // Whole milliseconds, rounded down: 1000 / 60 is 16.67 and gives 16, 1000 / 30 gives 33.
    EXPECT_EQ(Tarvik::gFrameworkImpl->mFrameInterval, 16);
    framework.setFrameRate(30);
    EXPECT_EQ(Tarvik::gFrameworkImpl->mFrameInterval, 33);
}

TEST_F(FrameLoop, SettingsOutOfRangeStopWithTheirChecks)
{
    Framework::create();
    // EXPECT_EXIT runs its statement in a child process, so the failed check ends that child and
    // the framework here stays usable for the next case.
    EXPECT_EXIT(Framework::Configuration().setExtraThreadNumber(-1),
                testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                testing::HasSubstr("n >= 0 && \"extraThreadNumber must be >= 0\""));
    // Never a division by zero.
    for (int fps : {0, -30}) {
        EXPECT_EXIT(Framework::instance().setFrameRate(fps), testing::ExitedWithCode(Tarvik::kAssertionExitCode),
                    testing::HasSubstr("Framework::setFrameRate : framesPerSecond must be > 0"))
            << fps;
    }
}

TEST_F(FrameLoop, StartAndShutDownOrder)
{
    gTestGame.configure = [](Framework, Framework::Configuration c) {
        c.setWidth(800);
        c.setHeight(600);
        c.enableVSync(false);
        c.setArchiveNumber(3);
        c.setArchiveName(0, "qempatch.dat");
        c.setArchiveName(1, "qeme.dat");
        c.setArchiveName(2, "qemebgm.dat");
        c.setLoadMode(2);
        c.setExtraThreadNumber(1);
    };
    // Not through startUp, which would clear the log that is compared below.
    creator.configure(WindowCreator::Configuration());
    creator.start(nullptr);
    // Threading comes up first and graphics last. The vsync mark is missing because the game
    // turned it off; antialias is on without being asked for.
    EXPECT_THAT(gLog, ElementsAre("threading 1", "fileio qempatch.dat qeme.dat qemebgm.dat mode 2", "sound", "input",
                                  "graphics 800x600 antialias"));
    // The framework let go of its copies of the names.
    EXPECT_EQ(Tarvik::gFrameworkImpl->mArchiveNumber, 0);
    EXPECT_NE(Tarvik::gDebugScreen, nullptr);
    gLog.clear();
    Framework::destroy();
    // Exactly the reverse of the start, so each manager goes before the ones that were created
    // ahead of it.
    EXPECT_THAT(gLog, ElementsAre("~graphics", "~input", "~sound", "~fileio", "~threading"));
    EXPECT_EQ(Tarvik::gDebugScreen, nullptr);
    EXPECT_FALSE(gDebugStream.isCreated());
}

TEST_F(FrameLoop, WithoutArchivesOnlyPlainFilesWhateverTheLoadMode)
{
    gTestGame.configure = [](Framework, Framework::Configuration c) { c.setLoadMode(2); };
    creator.configure(WindowCreator::Configuration());
    creator.start(nullptr);
    // Entry 0 is the threading line. No archive names stand before the mode, and the 2 set above
    // has become 1.
    EXPECT_EQ(gLog[1], "fileio mode 1");
}

TEST_F(FrameLoop, ConfigurationReachesTheWindowCreator)
{
    gTestGame.configure = [](Framework framework, Framework::Configuration c) {
        c.setWidth(800);
        c.setHeight(600);
        c.setTitle("title");
        // This has to come before enableFullScreen below, so that the ban is known when the switch
        // is asked for.
        c.forbidFullScreen(true);
        framework.enableFullScreen(true);
    };
    creator.configure(WindowCreator::Configuration());
    EXPECT_EQ(Tarvik::gWindowCreatorImpl->mWidth, 800);
    EXPECT_EQ(Tarvik::gWindowCreatorImpl->mHeight, 600);
    EXPECT_STREQ(Tarvik::gWindowCreatorImpl->mTitle, "title");
    EXPECT_TRUE(Tarvik::gWindowCreatorImpl->mFullScreenForbidden);
    // Forbidden: enableFullScreen does nothing at all.
    EXPECT_FALSE(creator.isFullScreen());
}

TEST_F(FrameLoop, PacingInMillisecondStepsAndTheMeasuredRate)
{
    gTestGame.configure = [](Framework framework, Framework::Configuration) { framework.setFrameRate(60); };
    gTestGame.update = [](Framework) { gNow += 3; };
    startUp();
    // 61 frames give 60 intervals of 16 ms, 960 ms in all. 60000 / 960 is 62.5, cut to 62; the
    // rate lies above the 60 asked for because the interval was itself rounded down.
    for (int i = 0; i < 61; ++i) {
        creator.update();
    }
    // Frames begin exactly 16 ms apart: 60 000 / 960.
    EXPECT_EQ(Framework::instance().frameRate(), 62);
    EXPECT_EQ(presents(), 61);
    // After the first frame, 1 ms steps fill each 16 ms interval up from the
    // 3 ms the frame itself took.
    EXPECT_EQ(gSleeps.size(), 60u * 13u);
    EXPECT_THAT(gSleeps, testing::Each(1));
}

TEST_F(FrameLoop, WithoutAFrameRateFramesAreNotPaced)
{
    // With 5 ms a frame, 60 frames span 300 ms, and 60000 / 300 gives the 200 expected below.
    gTestGame.update = [](Framework) { gNow += 5; };
    startUp();
    for (int i = 0; i < 70; ++i) {
        creator.update();
    }
    EXPECT_TRUE(gSleeps.empty());
    EXPECT_EQ(Framework::instance().frameRate(), 200);
    // A span of 0 ms keeps the last rate.
    EXPECT_EQ(Tarvik::measuredFrameRate(0, 200), 200);
    EXPECT_EQ(Tarvik::measuredFrameRate(960, 0), 62);
}

TEST_F(FrameLoop, MinimisedPassesSleepWithoutAFrame)
{
    startUp();
    // Set by hand in place of a window message. Each pass then sleeps 50 ms instead of spinning.
    Tarvik::gWindowCreatorImpl->mMinimized = true;
    creator.update();
    creator.update();
    EXPECT_EQ(gTestGame.updates, 0);
    EXPECT_TRUE(gRecorder->calls().empty()) << "no frame begins, nothing is shown";
    EXPECT_THAT(gSleeps, ElementsAre(50, 50));
}

// The game draws in every update. An end asked for while frames are skipped
// still runs one update, so the game lets go of its engine objects before the
// managers go; it draws into a frame that is begun and ended but never shown.
class EndWhileSkipping : public FrameLoop {
protected:
    void SetUp() override
    {
        FrameLoop::SetUp();
        gTestGame.update = [this](Framework framework) {
            Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
            if (!mTriangle) {
                mTriangle = Tarvik::Graphics::VertexBuffer::create(3);
            }
            graphics.setVertexBuffer(mTriangle);
            graphics.draw(0, 1, Tarvik::Graphics::PRIMITIVE_TRIANGLE);
            // Read after the draw, so the update that sees the end still draws once before it lets
            // go.
            mSawEnd = framework.isEndRequested();
            if (mSawEnd) {
                graphics.setVertexBuffer(nullptr);
                mTriangle.release();
            }
        };
        startUp();
        // One ordinary frame, so that the triangle exists before a test makes the framework skip
        // frames.
        creator.update();
    }

    void endAndCheck()
    {
        ASSERT_FALSE(mSawEnd);
        gRecorder->clearCalls();
        creator.requestEnd();
        creator.update();

        EXPECT_TRUE(mSawEnd);
        EXPECT_FALSE(mTriangle) << "the game let go of its objects";
        std::vector<std::string> frame;
        for (const std::string& call : gRecorder->calls()) {
            // Keeps only the calls that make up a frame, in their order. Present is matched by its
            // start, so a failed one would show up here too and break the comparison.
            if (call == "BeginScene" || call.rfind("DrawPrimitive", 0) == 0 || call == "EndScene" ||
                call.rfind("Present", 0) == 0) {
                frame.push_back(call);
            }
        }
        EXPECT_THAT(frame, ElementsAre("BeginScene", "DrawPrimitive 4 0 1", "EndScene"));
        EXPECT_TRUE(Tarvik::gWindowCreatorImpl->mEnded);
        EXPECT_EQ(Tarvik::gFrameworkImpl, nullptr);
    }

    Tarvik::Graphics::VertexBuffer mTriangle;
    bool mSawEnd = false;
};

TEST_F(EndWhileSkipping, Minimised)
{
    Tarvik::gWindowCreatorImpl->mMinimized = true;
    // This pass skips its frame, so the end is asked for while skipping is already under way.
    creator.update();
    endAndCheck();
}

TEST_F(EndWhileSkipping, DeviceLost)
{
    gRecorder->inject("Present", gpu::DEVICE_LOST);
    creator.update();
    // The 2 covers two passes, the one below and the one in endAndCheck, so the device is still
    // lost when the end is asked for.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_LOST, 2);
    creator.update();
    EXPECT_FALSE(Tarvik::Graphics::Manager::instance().canRender());
    endAndCheck();
}

TEST_F(FrameLoop, ClosingEndsAfterTheCurrentFrame)
{
    startUp();
    creator.update();
    bool sawEnd = false;
    gTestGame.update = [&](Framework framework) { sawEnd = framework.isEndRequested(); };
    creator.requestEnd();
    creator.update();
    EXPECT_TRUE(sawEnd) << "the game sees the end request in that frame";
    // One Present comes from the frame before the request, the other from the frame that saw it.
    EXPECT_EQ(presents(), 2) << "the last frame is still shown";
    EXPECT_TRUE(Tarvik::gWindowCreatorImpl->mEnded);
    EXPECT_EQ(Tarvik::gFrameworkImpl, nullptr);
}

TEST_F(FrameLoop, ALostDeviceIsRestoredBeforeFramesResume)
{
    startUp();
    gRecorder->inject("Present", gpu::DEVICE_LOST);
    creator.update();
    EXPECT_FALSE(Tarvik::Graphics::Manager::instance().canRender());
    // Still lost: the pass asks the device once, sleeps 50 ms and does not call the game, whose
    // update count stays at 1.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_LOST);
    gRecorder->clearCalls();
    creator.update();
    EXPECT_EQ(gTestGame.updates, 1);
    EXPECT_THAT(gRecorder->calls(), ElementsAre("TestCooperativeLevel : DEVICE_LOST"));
    EXPECT_THAT(gSleeps, ElementsAre(50));
    // Now the device can be reset. The two passes bring only one more game update, as the other
    // restores the device.
    gRecorder->inject("TestCooperativeLevel", gpu::DEVICE_NOT_RESET);
    creator.update();
    creator.update();
    EXPECT_EQ(gTestGame.updates, 2);
    EXPECT_TRUE(Tarvik::Graphics::Manager::instance().canRender());
}

TEST_F(FrameLoop, AWindowSwitchReachesTheDeviceInTheNextPass)
{
    startUp();
    // Alt+Enter switched the window between passes.
    Tarvik::gWindowCreatorImpl->mFullScreen = true;
    // This pass takes over the window's new state and stops rendering; the device is reset only in
    // the pass after it.
    creator.update();
    EXPECT_TRUE(Framework::instance().isFullScreen());
    EXPECT_FALSE(Tarvik::Graphics::Manager::instance().canRender());
    gRecorder->clearCalls();
    creator.update();
    EXPECT_THAT(gRecorder->calls(), testing::Contains(testing::StartsWith("Reset 1280x720 fullscreen")));
    EXPECT_TRUE(Tarvik::Graphics::Manager::instance().canRender());
}

// A switch the window system refuses (here: a window that does not exist)
// changes nothing: the window's flag, the framework's and the device's stay,
// the refusal is logged, and frames go on being shown.
TEST_F(FrameLoop, ARefusedFullScreenSwitchKeepsTheOldStateAndIsLogged)
{
    startUp();
    // Makes the window count as started although none exists. The flag is taken back at the end of
    // the test, before TearDown runs.
    Tarvik::gWindowCreatorImpl->mStarted = true;
    platform::Message altEnter;
    altEnter.type = platform::MessageType::SysKeyDown;
    altEnter.key = platform::SysKey::Return;
    testing::internal::CaptureStderr();
    // Both ways to ask are tried, the Alt+Enter message and the framework's own call, each
    // followed by a pass; hence the two presents below.
    Tarvik::windowProcedure(Tarvik::gWindowCreatorImpl->mWindow, altEnter);
    creator.update();
    Framework::instance().enableFullScreen(true);
    creator.update();
    std::string log = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(creator.isFullScreen());
    EXPECT_FALSE(Framework::instance().isFullScreen());
    EXPECT_TRUE(Tarvik::Graphics::Manager::instance().canRender());
    EXPECT_FALSE(Tarvik::Graphics::gManagerImpl->mFullScreen);
    EXPECT_EQ(presents(), 2);
    EXPECT_THAT(log, testing::HasSubstr("WindowCreator : the window can't enter full screen ( "));
    Tarvik::gWindowCreatorImpl->mStarted = false;
}

// Whatever the game throws becomes a frame failure, logged with what it was.
TEST_F(FrameLoop, AFailingGameFrameIsLoggedAndBecomesAFrameFailure)
{
    startUp();
    const struct {
        std::function<void()> fail;
        const char* logged;
    } cases[] = {
        {[] { throw std::runtime_error("bad data"); }, "Framework : the frame failed ( bad data )\n"},
        {[] { throw Tarvik::EXCEPTION_FRAME_FAILED; }, "Framework : the frame failed ( Tarvik::Exception 1 )\n"},
        {[] { throw 7; }, "Framework : the frame failed ( an exception of unknown type )\n"},
    };
    // The failures follow one another on the same framework, so this also shows that a failed
    // frame does not keep the next pass from running.
    for (const auto& c : cases) {
        gTestGame.update = [&](Framework) { c.fail(); };
        testing::internal::CaptureStderr();
        bool thrown = false;
        try {
            creator.update();
        } catch (Tarvik::Exception e) {
            thrown = e == Tarvik::EXCEPTION_FRAME_FAILED;
        }
        EXPECT_TRUE(thrown) << c.logged;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.logged);
    }
    // Nothing was shut down: the game may still hold engine objects.
    EXPECT_NE(Tarvik::gFrameworkImpl, nullptr);
    EXPECT_TRUE(gLog.empty());
}

TEST_F(FrameLoop, StopsByItselfAfterTheFramesAskedFor)
{
    // Set before startUp, since the variable is read when the framework is created, and removed
    // right after it so that later tests do not inherit the limit.
    setenv("TARVIK_STOP_AFTER_FRAMES", "3", 1);
    bool sawEnd = false;
    gTestGame.update = [&](Framework framework) { sawEnd = framework.isEndRequested(); };
    startUp();
    unsetenv("TARVIK_STOP_AFTER_FRAMES");
    creator.update();
    creator.update();
    EXPECT_FALSE(sawEnd);
    creator.update();
    EXPECT_TRUE(sawEnd);
    EXPECT_TRUE(Tarvik::gWindowCreatorImpl->mEnded);
}

// The switch holds a count of frames or nothing: a value the reader does not
// take whole (one that wraps, a sign, a blank, a trailing word) is logged with
// its range and leaves the run unstopped, where it ended after some other
// number of frames.
TEST_F(FrameLoop, AStopSwitchIsACountOfFramesOrIsLoggedAndLeftOut)
{
    // 4294967299 is 2^32 + 3 and would wrap to 3 in 32 bits; 2147483647 is the largest count that
    // is taken.
    const struct {
        const char* value;
        int stop;
    } table[] = {
        {"3", 3}, {"", 0}, {"0", 0}, {"2147483647", INT32_MAX}, {"4294967299", 0}, {"-3", 0}, {"3x", 0}, {" 3", 0},
    };
    for (const auto& row : table) {
        setenv("TARVIK_STOP_AFTER_FRAMES", row.value, 1);
        testing::internal::CaptureStderr();
        // A new framework for each row, because the variable is read in create and not again
        // later.
        Framework::create();
        const int stop = Tarvik::gFrameworkImpl->mStopAfterFrames;
        Framework::destroy();
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_EQ(stop, row.stop) << "\"" << row.value << "\"";
        // An empty value and "0" also give 0, but they are accepted as no limit and so log
        // nothing.
        const bool refused = row.stop == 0 && row.value[0] != '\0' && std::string(row.value) != "0";
        EXPECT_EQ(log, refused ? std::string("Framework : TARVIK_STOP_AFTER_FRAMES is a whole number 0 to 2147483647, "
                                             "not \"") +
                                     row.value + "\"; it is not taken\n"
                               : std::string())
            << "\"" << row.value << "\"";
    }
    unsetenv("TARVIK_STOP_AFTER_FRAMES");
}

TEST(DebugScreenLayout, LinesColumnsAndRows)
{
    std::vector<Tarvik::DebugScreen::Request> requests;
    int column = 2, row = 1;
    // The 1 is the column that a newline returns to. Column and row go in as the place to start
    // and come out as the place after the text.
    Tarvik::DebugScreen::layout("fps 62\n\nnext\ntail", 0xffff0000u, 1, &column, &row, &requests);
    ASSERT_EQ(requests.size(), 3u);
    // A cell is 8 x 16 pixels, so column 2, row 1 begins at 16, 16.
    EXPECT_EQ(requests[0].x, 16);
    EXPECT_EQ(requests[0].y, 16);
    EXPECT_EQ(requests[0].text, "fps 62");
    EXPECT_EQ(requests[0].color, 0xffff0000u);
    // The empty line queues nothing but still moves down.
    EXPECT_EQ(requests[1].x, 8);
    EXPECT_EQ(requests[1].y, 48);
    EXPECT_EQ(requests[2].text, "tail");
    EXPECT_EQ(requests[2].y, 64);
    // Four letters from column 1 end at column 5, and three newlines take row 1 to row 4.
    EXPECT_EQ(column, 5);
    EXPECT_EQ(row, 4);
}

} // namespace
