#include "platform/window/Window.h"

#include "platform/system/Text.h"
#include "platform/window/DriverCache.h"
#include "platform/window/Surface.h"

#include <SDL.h>

namespace platform {
namespace {

// Events the window never turns into messages. Their state (keys, pointer,
// joysticks) is still kept by SDL and polled by the input layer; switched off,
// a flood of them cannot back up behind the one-message-per-pass loop. The
// presses of mouse buttons, joystick buttons and hats stay on: the input
// layer watches them, so that a press over between two frames is seen.
constexpr Uint32 kIgnoredEvents[] = {
    SDL_MOUSEMOTION,
    SDL_MOUSEBUTTONUP,
    SDL_KEYUP,
    SDL_TEXTINPUT,
    SDL_TEXTEDITING,
    SDL_JOYAXISMOTION,
    SDL_JOYBALLMOTION,
    SDL_JOYBUTTONUP,
    SDL_CONTROLLERAXISMOTION,
    SDL_CONTROLLERBUTTONDOWN,
    SDL_CONTROLLERBUTTONUP,
    SDL_CONTROLLERTOUCHPADDOWN,
    SDL_CONTROLLERTOUCHPADMOTION,
    SDL_CONTROLLERTOUCHPADUP,
    SDL_CONTROLLERSENSORUPDATE,
    SDL_FINGERDOWN,
    SDL_FINGERUP,
    SDL_FINGERMOTION,
    SDL_SENSORUPDATE,
    SDL_DROPFILE,
    SDL_DROPTEXT,
    SDL_DROPBEGIN,
    SDL_DROPCOMPLETE,
};

Message messageOf(MessageType type)
{
    Message message;
    message.type = type;
    return message;
}

Message sysCommand(SysCommand command)
{
    Message message = messageOf(MessageType::SysCommand);
    message.command = command;
    return message;
}

} // namespace

Window::~Window()
{
    destroy();
}

bool Window::create(const char* title, int width, int height, bool popup, Procedure procedure)
{
    // Before the video starts: the GL driver reads where it keeps its cache
    // as it loads.
    mDriverCache = placeDriverCache();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return false;
    }
    mVideoStarted = true;
    for (Uint32 type : kIgnoredEvents) {
        SDL_EventState(type, SDL_IGNORE);
    }
    SDL_StopTextInput();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN;
    if (popup) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    std::string utf8Title = cp932ToUtf8(title);
    mWindow =
        SDL_CreateWindow(utf8Title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height, flags);
    if (mWindow == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mVideoStarted = false;
        return false;
    }
    mProcedure = procedure;
    return true;
}

void Window::destroy()
{
    if (mWindow != nullptr) {
        SDL_DestroyWindow(mWindow);
        mWindow = nullptr;
        dispatch(messageOf(MessageType::Destroy));
    }
    if (mVideoStarted) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        mVideoStarted = false;
    }
}

void Window::show()
{
    if (mWindow != nullptr) {
        SDL_ShowWindow(mWindow);
    }
}

bool Window::peekMessage()
{
    pump();
    return !mQueue.empty();
}

Message Window::getMessage()
{
    Message message = mQueue.front();
    mQueue.pop_front();
    return message;
}

void Window::dispatch(const Message& message)
{
    if (mProcedure != nullptr) {
        mProcedure(*this, message);
    }
}

void Window::postMessage(const Message& message)
{
    mQueue.push_back(message);
}

void Window::postQuitMessage(int exitCode)
{
    Message message = messageOf(MessageType::Quit);
    message.exitCode = exitCode;
    postMessage(message);
}

void Window::pump()
{
    if (!mVideoStarted) {
        return;
    }
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MAXIMIZED && mWindow != nullptr) {
            // A maximise request is never granted: the procedure decides
            // whether it becomes full screen instead.
            SDL_RestoreWindow(mWindow);
        }
        Message message;
        if (translate(event, &message)) {
            mQueue.push_back(message);
        }
    }
}

bool Window::translate(const SDL_Event& event, Message* message)
{
    switch (event.type) {
    case SDL_QUIT:
        *message = messageOf(MessageType::Close);
        return true;
    case SDL_WINDOWEVENT:
        switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
            *message = messageOf(MessageType::Close);
            return true;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            *message = messageOf(MessageType::Activate);
            message->active = true;
            return true;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            *message = messageOf(MessageType::Activate);
            message->active = false;
            return true;
        case SDL_WINDOWEVENT_MINIMIZED:
            *message = sysCommand(SysCommand::Minimize);
            return true;
        case SDL_WINDOWEVENT_RESTORED:
            *message = sysCommand(SysCommand::Restore);
            return true;
        case SDL_WINDOWEVENT_MAXIMIZED:
            *message = sysCommand(SysCommand::Maximize);
            return true;
        default:
            return false;
        }
    case SDL_KEYDOWN:
        // Only Alt combinations are system keys. A held key's repeats are
        // dropped, so holding Alt+Enter switches the screen once.
        if ((event.key.keysym.mod & KMOD_ALT) == 0 || event.key.repeat != 0) {
            return false;
        }
        *message = messageOf(MessageType::SysKeyDown);
        message->key = event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER ? SysKey::Return
                                                                                                    : SysKey::Other;
        return true;
    case SDL_MOUSEWHEEL: {
        // Sideways scrolling is another message on the system the engine
        // expects; only the vertical wheel is reported.
        int y = event.wheel.y;
        if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) {
            y = -y;
        }
        if (y == 0) {
            return false;
        }
        *message = messageOf(MessageType::MouseWheel);
        message->wheelDelta = y * 120;
        return true;
    }
    default:
        return false;
    }
}

WindowRectangle frameRectangle(int x, int y, int width, int height, const WindowFrame& frame)
{
    WindowRectangle r;
    r.left = x - frame.left;
    r.top = y - frame.top;
    r.right = x + width + frame.right;
    r.bottom = y + height + frame.bottom;
    r.frame = frame;
    return r;
}

ClientPlacement clientPlacement(const WindowRectangle& rectangle, const WindowFrame& frameNow)
{
    const WindowFrame& measured = rectangle.frame;
    bool known = frameNow.left != 0 || frameNow.top != 0 || frameNow.right != 0 || frameNow.bottom != 0;
    const WindowFrame& around = known ? frameNow : measured;
    ClientPlacement placement;
    placement.x = rectangle.left + around.left;
    placement.y = rectangle.top + around.top;
    placement.width = rectangle.right - rectangle.left - measured.left - measured.right;
    placement.height = rectangle.bottom - rectangle.top - measured.top - measured.bottom;
    return placement;
}

WindowFrame Window::frame() const
{
    WindowFrame f;
    if (mWindow != nullptr && SDL_GetWindowBordersSize(mWindow, &f.top, &f.left, &f.bottom, &f.right) != 0) {
        f = WindowFrame();
    }
    return f;
}

const char* Window::lastError()
{
    return SDL_GetError();
}

bool Window::enterFullScreen()
{
    if (mWindow == nullptr) {
        SDL_SetError("the window does not exist");
        return false;
    }
    if (SDL_SetWindowFullscreen(mWindow, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        return false;
    }
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
    return true;
}

bool Window::leaveFullScreen(const WindowRectangle& rectangle)
{
    if (mWindow == nullptr) {
        SDL_SetError("the window does not exist");
        return false;
    }
    if (SDL_SetWindowFullscreen(mWindow, 0) != 0) {
        return false;
    }
    ClientPlacement placement = clientPlacement(rectangle, frame());
    if (placement.width > 0 && placement.height > 0) {
        SDL_SetWindowSize(mWindow, placement.width, placement.height);
    }
    SDL_SetWindowPosition(mWindow, placement.x, placement.y);
    SDL_ShowWindow(mWindow);
    SDL_RaiseWindow(mWindow);
    return true;
}

bool Window::isFullScreen() const
{
    return mWindow != nullptr && (SDL_GetWindowFlags(mWindow) & SDL_WINDOW_FULLSCREEN) != 0;
}

WindowRectangle Window::rectangle() const
{
    if (mWindow == nullptr) {
        return WindowRectangle();
    }
    int x, y, width, height;
    SDL_GetWindowPosition(mWindow, &x, &y);
    SDL_GetWindowSize(mWindow, &width, &height);
    return frameRectangle(x, y, width, height, frame());
}

WindowRectangle Window::windowedRectangleAtOrigin(int width, int height) const
{
    // While full screen the window has no frame, and the rectangle says so:
    // leaving full screen then keeps the client size.
    WindowFrame f = frame();
    return frameRectangle(f.left, f.top, width, height, f);
}

void Window::windowSize(int* width, int* height) const
{
    *width = *height = 0;
    if (mWindow == nullptr) {
        return;
    }
    SDL_GetWindowSize(mWindow, width, height);
    // What SDL believes of the size in pixels and in pointer units may both
    // be wrong; their ratio is not. The surface tells the real size.
    int reportedWidth = 0, reportedHeight = 0, realWidth = 0, realHeight = 0;
    SDL_GL_GetDrawableSize(mWindow, &reportedWidth, &reportedHeight);
    if (reportedWidth > 0 && reportedHeight > 0 && currentSurfaceSize(mWindow, &realWidth, &realHeight)) {
        *width = static_cast<int>(static_cast<long long>(*width) * realWidth / reportedWidth);
        *height = static_cast<int>(static_cast<long long>(*height) * realHeight / reportedHeight);
    }
}

void Window::clientSize(int* width, int* height) const
{
    *width = *height = 0;
    if (mWindow != nullptr && !currentSurfaceSize(mWindow, width, height)) {
        SDL_GL_GetDrawableSize(mWindow, width, height);
    }
}

} // namespace platform
