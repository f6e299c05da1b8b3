#pragma once

#include "platform/input/PressLatch.h"

#include <atomic>
#include <cstdint>

struct SDL_Window;
union SDL_Event;

namespace platform {
namespace input {

// The cursor in the client coordinates of a window: where SDL last saw the
// pointer over it. (0, 0) without a window.
void getCursorPosition(SDL_Window* window, int* x, int* y);

// The mouse buttons, like the system's asynchronous key state for them
// (vk::lButton, vk::rButton, vk::mButton). Like the keyboard, a read also
// holds a button that went down since the read of it before, so a click
// that began and ended between two reads is seen in one, and a button seen
// held, let go and pressed again between two reads reads as let go once
// before the press is seen. Nothing pressed while the window is in the
// background is seen, nor what was pressed before the first read once it
// is in front again. Needs SDL's video subsystem.
class MouseButtons {
public:
    MouseButtons() = default;
    MouseButtons(const MouseButtons&) = delete;
    MouseButtons& operator=(const MouseButtons&) = delete;
    ~MouseButtons() { close(); }

    // Starts watching button events. Presses before open are not seen.
    void open();
    void close();

    // Once a frame before the reads: whether the window is in the
    // foreground.
    void acquire(bool foreground);
    // Bit 15 set while the button is held, or when it went down since the
    // last call for it; 0 for any other key.
    std::uint16_t getAsyncKeyState(int virtualKey);

private:
    static int watch(void* buttons, SDL_Event* event);
    void forget();

    bool mOpen = false;
    bool mAcquired = false;
    // Left, right, middle; written from whichever thread pushes an event.
    PressLatch<3> mButtons;
    std::atomic<bool> mEventHeld[3] = {};
};

} // namespace input
} // namespace platform
