/*
 * Carries the program from configuration through start-up and frames to shutdown, all on one
 * shared Impl. WindowCreator::configure() creates that state and passes the window settings on,
 * start() brings the managers up in order while recording the stage reached, and update() runs one
 * frame at a time. A frame is paced and opened by preUpdate(), filled by the game's update and
 * closed by postUpdate(). Once an end is requested, or if start-up did not complete, update()
 * tears down whatever the recorded stage says exists.
 */
#include "DebugScreen.h"
#include "Impl.h"
#include "Services.h"
#include "Switches.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/Exception.h"
#include "Tarvik/Graphics/Manager.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Tarvik {

Framework::Impl* gFrameworkImpl = nullptr;
DebugScreen* gDebugScreen = nullptr;

namespace {

// Valid only between Framework::create() and Framework::destroy(); there is no null check.
Framework::Impl& impl()
{
    return *gFrameworkImpl;
}

// The game's update. Whatever it throws is a failed frame: logged, then handed
// on as EXCEPTION_FRAME_FAILED, on which the window creator ends the process
// at once. Nothing is shut down first: the game still holds engine objects,
// and the managers cannot go while it does.
void runGameUpdate(Framework framework)
{
    std::string what;
    try {
        framework.update();
        return;
    } catch (const std::exception& exception) {
        what = exception.what();
    } catch (Exception exception) {
        what = "Tarvik::Exception " + std::to_string(static_cast<int>(exception));
    } catch (...) {
        what = "an exception of unknown type";
    }
    gDebugStream << "Framework : the frame failed ( " << what << " )" << endl;
    throw EXCEPTION_FRAME_FAILED;
}

} // namespace

Framework::Impl::Impl() : mStopAfterFrames(switchValue("TARVIK_STOP_AFTER_FRAMES", 0, INT32_MAX, 0))
{
    // With the present time in every slot, the first measured spans count from construction and
    // not from time zero.
    std::uint32_t now = WindowCreator().time();
    for (std::uint32_t& time : mFrameTimes) {
        time = now;
    }
}

// Takes span as the milliseconds that 60 frames took: 1000 gives 60, and 960 gives 62, the
// fraction being cut off. A span of 0 keeps the previous rate, which avoids a division by zero.
int measuredFrameRate(std::uint32_t span, int previous)
{
    return span == 0 ? previous : static_cast<int>(60000u / span);
}

// Configuration

void Framework::Configuration::setWidth(int width)
{
    impl().mWidth = width;
}

void Framework::Configuration::setHeight(int height)
{
    impl().mHeight = height;
}

void Framework::Configuration::setTitle(const char* title)
{
    impl().mTitle = title;
}

void Framework::Configuration::forbidFullScreen(bool forbidden)
{
    impl().mFullScreenForbidden = forbidden;
}

void Framework::Configuration::enableVSync(bool vsync)
{
    impl().mVSync = vsync;
}

void Framework::Configuration::enableAntiAlias(bool antialias)
{
    impl().mAntiAlias = antialias;
}

void Framework::Configuration::setLoadMode(int loadMode)
{
    // Modes 0 and 2 pass through; any other value becomes 1.
    impl().mLoadMode = loadMode == 0 || loadMode == 2 ? loadMode : 1;
}

void Framework::Configuration::setExtraThreadNumber(int n)
{
    ASSERT(n >= 0 && "extraThreadNumber must be >= 0");
    impl().mExtraThreadNumber = n;
}

void Framework::Configuration::setArchiveNumber(int n)
{
    impl().mArchiveNumber = n;
    // Drops names set earlier and makes n empty slots, so this has to come before
    // setArchiveName(). With n of 0 or less the list is empty and start() takes its path without
    // archives.
    impl().mArchiveNames.assign(n > 0 ? static_cast<std::size_t>(n) : 0u, std::string());
}

void Framework::Configuration::setArchiveName(int i, const char* name)
{
    ASSERT(i >= 0 && i < static_cast<int>(impl().mArchiveNames.size()) && "range error.");
    impl().mArchiveNames[static_cast<std::size_t>(i)] = name;
}

// Life

void Framework::create()
{
    gDebugStream.create();
    gFrameworkImpl = new Impl();
}

void Framework::destroy()
{
    Impl& self = impl();
    FrameworkServices& services = frameworkServices();
    self.mArchiveNames.clear();
    self.mArchiveNumber = 0;
    // Backwards from the last manager that came up, so a start-up that
    // stopped half-way shuts down exactly what exists.
    if (self.mStage >= Impl::STAGE_DEBUG_SCREEN) {
        delete gDebugScreen;
        gDebugScreen = nullptr;
    }
    if (self.mStage >= Impl::STAGE_GRAPHICS) {
        services.destroyGraphics();
    }
    if (self.mStage >= Impl::STAGE_INPUT) {
        services.destroyInput();
    }
    if (self.mStage >= Impl::STAGE_SOUND) {
        services.destroySound();
    }
    if (self.mStage >= Impl::STAGE_FILEIO) {
        services.destroyFileIO();
    }
    if (self.mStage >= Impl::STAGE_THREADING) {
        services.destroyThreading();
    }
    self.mStage = Impl::STAGE_NONE;
    gDebugStream.destroy();
    // The local self refers to this object, so nothing may use it, or impl(), from here until
    // create() runs again.
    delete gFrameworkImpl;
    gFrameworkImpl = nullptr;
}

void Framework::start(WindowHandle window)
{
    Impl& self = impl();
    FrameworkServices& services = frameworkServices();

    services.createThreading(self.mExtraThreadNumber);
    // Each stage is recorded only after its service came up. If a create call throws, mStage still
    // names the one before, and destroy() leaves the failed one alone.
    self.mStage = Impl::STAGE_THREADING;

    if (self.mArchiveNumber <= 0) {
        // Without archives only plain files exist, whatever the load mode.
        services.createFileIO(nullptr, 0, 1);
    } else {
        std::vector<const char*> names;
        for (const std::string& name : self.mArchiveNames) {
            // These pointers borrow from mArchiveNames, so the names are cleared only after
            // createFileIO() has returned.
            names.push_back(name.c_str());
        }
        services.createFileIO(names.data(), self.mArchiveNumber, self.mLoadMode);
        self.mArchiveNames.clear();
        self.mArchiveNumber = 0;
    }
    self.mStage = Impl::STAGE_FILEIO;

    services.createSound(window);
    self.mStage = Impl::STAGE_SOUND;
    services.createInput(window);
    self.mStage = Impl::STAGE_INPUT;
    services.createGraphics(window, self.mWidth, self.mHeight, self.mFullScreen, self.mVSync, self.mAntiAlias);
    self.mStage = Impl::STAGE_GRAPHICS;

    gDebugScreen = new DebugScreen();
    self.mStage = Impl::STAGE_DEBUG_SCREEN;

    // Set last: update() reads false as a start-up that stopped part-way and shuts down.
    self.mStarted = true;
}

// One frame

void Framework::preUpdate()
{
    Impl& self = impl();
    WindowCreator creator;
    std::uint32_t t = creator.time();
    // The unsigned difference stays right when the clock wraps: from 0xfffffff0 to 0x00000008 is
    // 24 ms.
    while (t - self.mLastFrameBegin < static_cast<std::uint32_t>(self.mFrameInterval)) {
        frameworkServices().sleep(1);
        t = creator.time();
    }
    // The next interval counts from the actual time, so a late frame is not made up for by shorter
    // ones after it.
    self.mLastFrameBegin = t;
    // Measured before the shift below, while slot 0 still holds the oldest frame's time.
    self.mFrameRate = measuredFrameRate(t - self.mFrameTimes[0], self.mFrameRate);
    for (int i = 0; i + 1 < Impl::kMeasuredFrames; ++i) {
        self.mFrameTimes[i] = self.mFrameTimes[i + 1];
    }
    self.mFrameTimes[Impl::kMeasuredFrames - 1] = t;

    Graphics::Manager graphics = Graphics::Manager::instance();
    graphics.beginDraw();
    float scale;
    Math::Vector2 offset;
    graphics.getPointerModifier(&scale, &offset);
    frameworkServices().updateInput(scale, offset);
}

void Framework::postUpdate()
{
    if (gDebugScreen != nullptr) {
        // Drawn before endDraw(), so the debug text belongs to the frame being closed.
        gDebugScreen->endFrame();
    }
    Graphics::Manager::instance().endDraw();
}

void WindowCreator::configure(WindowCreator::Configuration configuration)
{
    Framework::create();
    Framework framework = Framework::instance();
    // The configuration setters write into Impl, so this must run before the values are copied to
    // the window's configuration below. Settings not copied there, such as load mode and vertical
    // sync, wait in Impl for start().
    framework.configure(Framework::Configuration());
    Framework::Impl& self = impl();
    configuration.setWidth(self.mWidth);
    configuration.setHeight(self.mHeight);
    configuration.setTitle(self.mTitle.c_str());
    configuration.enableFullScreen(self.mFullScreen);
    configuration.forbidFullScreen(self.mFullScreenForbidden);
}

void WindowCreator::start(WindowHandle window)
{
    Framework::instance().start(window);
}

void WindowCreator::update()
{
    Framework framework = Framework::instance();
    Framework::Impl& self = impl();
    if (!self.mStarted) {
        // Start-up stopped part-way: shut down what came up, and end.
        Framework::destroy();
        end();
        // Impl is gone after destroy(), so nothing below may run.
        return;
    }
    Graphics::Manager graphics = Graphics::Manager::instance();

    bool skip = isMinimized();
    if (!graphics.canRender()) {
        graphics.restore();
        skip = true;
    }
    // The window's mode can differ from the recorded one; enableFullScreen() then brings the
    // graphics device and the record in line with the window.
    if (isFullScreen() != self.mFullScreen) {
        framework.enableFullScreen(isFullScreen());
    }
    if (!skip) {
        framework.preUpdate();
    }
    if (isEndRequested()) {
        framework.requestEnd();
    }
    // mFramesRun counts game updates already completed, hence the + 1 for the coming one. With a
    // limit of 3, the end is requested when mFramesRun is 2, and the third update still runs
    // before shutdown. A limit of 0 means no limit.
    if (self.mStopAfterFrames > 0 && self.mFramesRun + 1 >= self.mStopAfterFrames) {
        framework.requestEnd();
    }

    if (skip && !framework.isEndRequested()) {
        // A skipped frame bypasses the pacing in preUpdate(), so this sleep keeps the loop from
        // spinning.
        frameworkServices().sleep(50);
    } else {
        // An end asked for while frames are skipped still gets one game
        // update, so the game lets go of its engine objects before the
        // managers go. The game draws in every update, so that one draws
        // too, into a frame that is never shown (the window is minimised or
        // the device lost).
        if (skip) {
            // preUpdate() did not run for this frame, so the drawing is opened here and closed by
            // discardDraw() below.
            graphics.beginDraw();
        }
        runGameUpdate(framework);
        ++self.mFramesRun;
        if (skip) {
            graphics.discardDraw();
        } else {
            framework.postUpdate();
        }
    }

    // Asked again because the game may have requested the end during its update. By now the frame
    // has been closed, so the managers are not destroyed in the middle of drawing.
    if (framework.isEndRequested()) {
        Framework::destroy();
        end();
    }
}

// Settings

void Framework::setFrameRate(int framesPerSecond)
{
    ASSERT(framesPerSecond > 0 && "Framework::setFrameRate : framesPerSecond must be > 0");
    // Whole milliseconds: 60 frames per second gives 16 ms, which allows slightly more than 60.
    // Above 1000 the interval is 0 and preUpdate() does not wait.
    impl().mFrameInterval = 1000 / framesPerSecond;
}

int Framework::frameRate() const
{
    return impl().mFrameRate;
}

void Framework::enableFullScreen(bool fullScreen)
{
    Impl& self = impl();
    if (self.mFullScreenForbidden) {
        return;
    }
    // Before start-up only the wish is recorded, for configure() and start() to use. Afterwards
    // the window switches first and the device follows only if the window really changed, so the
    // two do not end up in different modes.
    if (self.mStarted && fullScreen != self.mFullScreen) {
        WindowCreator creator;
        creator.enableFullScreen(fullScreen);
        if (creator.isFullScreen() != fullScreen) {
            // The window system refused (the window creator has logged why):
            // the device keeps the mode the window still has.
            return;
        }
        Graphics::Manager::instance().enableFullScreen(fullScreen);
    }
    self.mFullScreen = fullScreen;
}

void Framework::requestEnd()
{
    // Only sets a flag: the current frame finishes, and WindowCreator::update() does the shutdown.
    impl().mEndRequested = true;
}

bool Framework::isEndRequested() const
{
    return impl().mEndRequested;
}

int Framework::width() const
{
    return impl().mWidth;
}

int Framework::height() const
{
    return impl().mHeight;
}

bool Framework::isFullScreen() const
{
    return impl().mFullScreen;
}

bool Framework::isFullScreenForbidden() const
{
    return impl().mFullScreenForbidden;
}

const char* Framework::title() const
{
    return impl().mTitle.c_str();
}

} // namespace Tarvik
