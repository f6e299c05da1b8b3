#pragma once

#include "platform/window/Message.h"

#include <deque>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace platform {

// The thickness of a window's frame on each side of its client area; 0 where
// the window has none (full screen) or the window system has not told yet.
struct WindowFrame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The frame rectangle of a window in desktop coordinates, and the frame it
// was measured with: the client area is what lies inside that frame.
struct WindowRectangle {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    WindowFrame frame;
};

// The frame rectangle around a client area at (x, y) of width x height.
WindowRectangle frameRectangle(int x, int y, int width, int height, const WindowFrame& frame);

// Where the client area goes to put a window back at a rectangle: the size
// it had inside the frame the rectangle was measured with, so the client size
// is kept whatever frame the window has now; the position inside the frame
// it has now (the one measured, while the system tells none).
struct ClientPlacement {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};
ClientPlacement clientPlacement(const WindowRectangle& rectangle, const WindowFrame& frameNow);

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

    // Full screen covers the desktop; windowed puts the frame back at
    // `rectangle`. False when the window system refuses the switch: the
    // window then stays as it was (lastError says why).
    bool enterFullScreen();
    bool leaveFullScreen(const WindowRectangle& rectangle);
    bool isFullScreen() const;
    WindowRectangle rectangle() const;
    // The frame rectangle of a windowed client area of width x height whose
    // frame's top-left corner is at (0, 0), with the frame the window has now.
    WindowRectangle windowedRectangleAtOrigin(int width, int height) const;
    // The drawable size in pixels: the size the window's surface really has
    // while the GL context is current on it, whatever size was asked for.
    void clientSize(int* width, int* height) const;
    // The client size in the units of pointer positions, in the same
    // proportion to the real size.
    void windowSize(int* width, int* height) const;

    SDL_Window* sdlWindow() const { return mWindow; }
    // Where the GL driver keeps its cache for this run (placeDriverCache);
    // empty while it keeps none.
    const std::string& driverCache() const { return mDriverCache; }

    // Turns one SDL event into a message; false when the event carries none.
    static bool translate(const SDL_Event& event, Message* message);
    // What the window system said of the last call that failed.
    static const char* lastError();

private:
    void pump();
    WindowFrame frame() const;

    SDL_Window* mWindow = nullptr;
    Procedure mProcedure = nullptr;
    bool mVideoStarted = false;
    std::deque<Message> mQueue;
    std::string mDriverCache;
};

} // namespace platform
