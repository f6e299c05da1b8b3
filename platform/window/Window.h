#pragma once

#include "platform/window/Message.h"

#include <deque>

struct SDL_Window;
union SDL_Event;

namespace platform {

// The frame rectangle of a window in desktop coordinates.
struct WindowRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The program's one top-level window over SDL video. Messages are queued from
// SDL events and handed one at a time to a window procedure, like the message
// loop the engine was designed around.
class Window {
public:
    using Procedure = void (*)(Window& window, const Message& message);

    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // Creates the window hidden, with a client area of width x height and a
    // CP932 title; a pop-up window covers the desktop (full screen). Returns
    // false when SDL video or the window cannot be created.
    bool create(const char* title, int width, int height, bool popup, Procedure procedure);
    // Destroys the window; the procedure receives Destroy at once. Later calls
    // do nothing.
    void destroy();
    bool exists() const { return mWindow != nullptr; }

    void show();

    // Pumps SDL and reports whether a message is waiting.
    bool peekMessage();
    // Takes the oldest message (peekMessage must have reported one).
    Message getMessage();
    // Hands a message to the window procedure.
    void dispatch(const Message& message);
    // What the system does with a message the procedure passes on. SDL has
    // already acted on the event a message came from, so nothing is left.
    void defaultProcessing(const Message&) {}
    // Queues a message as if SDL had reported it.
    void postMessage(const Message& message);
    void postQuitMessage(int exitCode);

    // Full screen covers the desktop; windowed puts the frame back at `rectangle`.
    void enterFullScreen();
    void leaveFullScreen(const WindowRectangle& rectangle);
    bool isFullScreen() const;
    WindowRectangle rectangle() const;
    // The frame rectangle of a windowed client area of width x height whose
    // frame's top-left corner is at (0, 0).
    WindowRectangle windowedRectangleAtOrigin(int width, int height) const;
    // The drawable size in pixels.
    void clientSize(int* width, int* height) const;
    // The client size in the units of pointer positions.
    void windowSize(int* width, int* height) const;

    SDL_Window* sdlWindow() const { return mWindow; }

    // Turns one SDL event into a message; false when the event carries none.
    static bool translate(const SDL_Event& event, Message* message);

private:
    void pump();
    void borders(int* left, int* top, int* right, int* bottom) const;

    SDL_Window* mWindow = nullptr;
    Procedure mProcedure = nullptr;
    bool mVideoStarted = false;
    std::deque<Message> mQueue;
};

} // namespace platform
