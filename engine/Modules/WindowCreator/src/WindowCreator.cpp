/*
 * Owns the application's window and its main loop. run creates the state behind
 * gWindowCreatorImpl, lets the application configure it, opens the window, then alternates between
 * handling a message and calling update until a Quit message arrives. The WindowCreator methods
 * and the window procedure meet only in that shared state: requests set flags, which the loop or
 * the framework reads on a later pass.
 */
#include "Impl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Base/Exception.h"
#include "WindowHandleImpl.h"
#include "Tarvik/Base/ShiftJis.h"
#include "platform/system/Clock.h"
#include "platform/system/MessageBox.h"

#include <cstdlib>

namespace Tarvik {

WindowCreator::Impl* gWindowCreatorImpl = nullptr;

namespace {

const char kFatalCaption[] = "致命的エラー";
// Shown when start throws; kFrameFailed is for an update that throws EXCEPTION_FRAME_FAILED.
const char kStartFailed[] = "致命的な問題があり、起動できません。申し訳ありませんが終了いたします";
const char kFrameFailed[] = "致命的な問題があり、継続できません。申し訳ありませんが終了いたします";

// Valid only while run is active: the state is created at its beginning and deleted by finish.
WindowCreator::Impl& impl()
{
    return *gWindowCreatorImpl;
}

} // namespace

std::uint32_t windowCreatorTimeOffset(std::uint32_t now)
{
    // For now = 1000 the offset is 4294906295, so time starts at 4294907295 and wraps to 0 after
    // 60001 ms. Callers must therefore compare times by unsigned difference, not by order.
    return (0xffffffffu - now) - 60000u;
}

WindowCreator::Impl::Impl() : mTimeOffset(windowCreatorTimeOffset(platform::milliseconds()))
{
}

void WindowCreator::Configuration::setWidth(int width)
{
    impl().mWidth = width;
}

void WindowCreator::Configuration::setHeight(int height)
{
    impl().mHeight = height;
}

void WindowCreator::Configuration::setTitle(const char* title)
{
    // Only the pointer is kept, so the text must stay valid until run copies it after configure.
    impl().mTitle = title;
}

void WindowCreator::Configuration::enableFullScreen(bool fullScreen)
{
    WindowCreator().enableFullScreen(fullScreen);
}

void WindowCreator::Configuration::forbidFullScreen(bool forbidden)
{
    impl().mFullScreenForbidden = forbidden;
}

std::uint32_t WindowCreator::time() const
{
    return platform::milliseconds() + impl().mTimeOffset;
}

bool WindowCreator::isMinimized() const
{
    return impl().mMinimized;
}

bool WindowCreator::isActive() const
{
    return impl().mActive;
}

int WindowCreator::mouseWheel()
{
    int step = impl().mWheelStep;
    // Reading consumes the step, so a second call before the next wheel message returns 0.
    impl().mWheelStep = 0;
    return step;
}

void WindowCreator::requestEnd()
{
    impl().mEndRequested = true;
}

bool WindowCreator::isEndRequested() const
{
    return impl().mEndRequested;
}

void WindowCreator::end()
{
    impl().mEnded = true;
}

bool WindowCreator::isFullScreen() const
{
    return impl().mFullScreen;
}

// Before mStarted is set this only records the wish, which run passes to the window's creation.
// Afterwards it switches the window itself and changes the flag only on success.
void WindowCreator::enableFullScreen(bool fullScreen)
{
    Impl& self = impl();
    if (fullScreen == self.mFullScreen) {
        return;
    }
    if (self.mStarted) {
        // A switch the window system refuses leaves the window as it was, so
        // the flag stays too: the framework and the device never follow a
        // window state that does not exist.
        bool switched;
        if (fullScreen) {
            // The rectangle is taken before the switch, while it still describes the windowed
            // state, and kept only if the switch succeeds, for leaveFullScreen to restore.
            platform::WindowRectangle windowed = self.mWindow.rectangle();
            switched = self.mWindow.enterFullScreen();
            if (switched) {
                self.mWindowedRectangle = windowed;
            }
        } else {
            switched = self.mWindow.leaveFullScreen(self.mWindowedRectangle);
        }
        if (!switched) {
            if (gDebugStream.isCreated()) {
                gDebugStream << (fullScreen ? "WindowCreator : the window can't enter full screen ( "
                                            : "WindowCreator : the window can't leave full screen ( ")
                             << platform::Window::lastError() << " )" << endl;
            }
            return;
        }
    }
    self.mFullScreen = fullScreen;
}

void windowProcedure(platform::Window& window, const platform::Message& message)
{
    using platform::MessageType;
    using platform::SysCommand;
    WindowCreator::Impl& self = impl();
    switch (message.type) {
    case MessageType::Close:
        // Closing only asks; the end always passes through the framework.
        self.mEndRequested = true;
        break;
    case MessageType::Destroy:
        window.postQuitMessage(0);
        break;
    case MessageType::Activate:
        // A minimised window counts as inactive even if the message says active.
        self.mActive = message.minimized ? false : message.active;
        break;
    case MessageType::SysKeyDown:
        if (!self.mFullScreenForbidden && message.key == platform::SysKey::Return) {
            WindowCreator().enableFullScreen(!self.mFullScreen);
        }
        window.defaultProcessing(message);
        break;
    case MessageType::SysCommand:
        switch (message.command) {
        case SysCommand::Maximize:
            // The window is never maximised; the button means full screen.
            if (!self.mFullScreenForbidden) {
                WindowCreator().enableFullScreen(true);
            }
            break;
        case SysCommand::Minimize:
            self.mMinimized = true;
            self.mActive = false;
            window.defaultProcessing(message);
            break;
        case SysCommand::Restore:
            self.mMinimized = false;
            self.mActive = true;
            window.defaultProcessing(message);
            break;
        case SysCommand::Other:
            window.defaultProcessing(message);
            break;
        }
        break;
    case MessageType::MouseWheel:
        // Only the direction is kept: a delta of 240 gives 1, and a later message replaces a step
        // not yet read.
        self.mWheelStep = message.wheelDelta > 0 ? 1 : -1;
        break;
    case MessageType::Quit:
        window.defaultProcessing(message);
        break;
    }
}

int WindowCreator::run()
{
    gWindowCreatorImpl = new Impl();
    Impl& self = *gWindowCreatorImpl;
    WindowCreator creator;
    creator.configure(WindowCreator::Configuration());
    // Copied after configure, so that a title set there is the one used.
    copyText(self.mTitleBuffer, sizeof(self.mTitleBuffer), self.mTitle);

    // Destroys the window object along with the state, so self must not be used after this call.
    auto finish = [](int exitCode) {
        delete gWindowCreatorImpl;
        gWindowCreatorImpl = nullptr;
        return exitCode;
    };

    if (!self.mWindow.create(self.mTitleBuffer, self.mWidth, self.mHeight, self.mFullScreen, windowProcedure)) {
        return finish(0);
    }
    self.mWindow.show();
    platform::beginTimerPeriod(1);

    try {
        creator.start(windowHandle(&self.mWindow));
    } catch (...) {
        platform::showMessageBox(kFatalCaption, kStartFailed, platform::MessageIcon::Error);
        creator.requestEnd();
        // This pass shuts down whatever start-up had already brought up.
        try {
            // A second failure is swallowed so that the window, the state and the timer period are
            // still released.
            creator.update();
        } catch (...) {
        }
        self.mWindow.destroy();
        finish(0);
        platform::endTimerPeriod(1);
        return 0;
    }

    if (self.mFullScreen) {
        // A program that starts in full screen has no earlier window rectangle, so one is worked
        // out for the first switch back.
        self.mWindowedRectangle = self.mWindow.windowedRectangleAtOrigin(self.mWidth, self.mHeight);
    }
    self.mStarted = true;

    int exitCode = 0;
    for (;;) {
        // At most one message is taken per pass, so update runs between messages even when many
        // are waiting.
        if (self.mWindow.peekMessage()) {
            platform::Message message = self.mWindow.getMessage();
            if (message.type == platform::MessageType::Quit) {
                exitCode = message.exitCode;
                break;
            }
            self.mWindow.dispatch(message);
        }
        if (self.mEnded) {
            // Destroying the window leads to the Destroy message, whose handler posts Quit; that
            // is what ends the loop, not mEnded itself.
            self.mWindow.destroy();
        } else {
            try {
                creator.update();
            } catch (Exception exception) {
                // Other Exception values are dropped here and the loop carries on with the next
                // pass.
                if (exception == EXCEPTION_FRAME_FAILED) {
                    // The game may still hold engine objects, so nothing is
                    // shut down: the process ends at once, as a failed check
                    // ends it.
                    platform::showMessageBox(kFatalCaption, kFrameFailed, platform::MessageIcon::Error);
                    std::_Exit(kAssertionExitCode);
                }
            }
        }
    }
    finish(exitCode);
    platform::endTimerPeriod(1);
    return exitCode;
}

} // namespace Tarvik
