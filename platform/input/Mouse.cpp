#include "platform/input/Mouse.h"

#include "platform/input/VirtualKey.h"

#include <SDL.h>

namespace platform {
namespace input {

namespace {

// The button's place in the latch and its mask in SDL's state; -1 for a key
// that is no mouse button.
int buttonOf(int virtualKey, Uint32* mask)
{
    switch (virtualKey) {
    case vk::lButton:
        *mask = SDL_BUTTON_LMASK;
        return 0;
    case vk::rButton:
        *mask = SDL_BUTTON_RMASK;
        return 1;
    case vk::mButton:
        *mask = SDL_BUTTON_MMASK;
        return 2;
    default:
        return -1;
    }
}

} // namespace

void getCursorPosition(SDL_Window* window, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (window != nullptr) {
        SDL_GetMouseState(x, y);
    }
}

void MouseButtons::forget()
{
    mButtons.clear();
    for (std::atomic<bool>& held : mEventHeld) {
        held.store(false, std::memory_order_relaxed);
    }
}

void MouseButtons::open()
{
    if (!mOpen) {
        forget();
        // SDL keeps its button state either way; the events are what tell of
        // a press already over, and of a release and press between reads.
        SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
        SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE);
        SDL_AddEventWatch(&MouseButtons::watch, this);
        mOpen = true;
        // Taken to start in front: only a window seen in the background
        // forgets at its return.
        mAcquired = true;
    }
}

void MouseButtons::close()
{
    if (mOpen) {
        SDL_DelEventWatch(&MouseButtons::watch, this);
        mOpen = false;
    }
}

void MouseButtons::acquire(bool foreground)
{
    // In the background every read forgets; the first read with the focus
    // back forgets too, so a click that brought the window forward, or any
    // made since the last read behind it, is not taken for the game's.
    if (!foreground || !mAcquired) {
        forget();
    }
    mAcquired = foreground;
}

int MouseButtons::watch(void* buttons, SDL_Event* event)
{
    if (event->type != SDL_MOUSEBUTTONDOWN && event->type != SDL_MOUSEBUTTONUP) {
        return 1;
    }
    MouseButtons* self = static_cast<MouseButtons*>(buttons);
    int button = -1;
    switch (event->button.button) {
    case SDL_BUTTON_LEFT:
        button = 0;
        break;
    case SDL_BUTTON_RIGHT:
        button = 1;
        break;
    case SDL_BUTTON_MIDDLE:
        button = 2;
        break;
    default:
        return 1;
    }
    const bool down = event->type == SDL_MOUSEBUTTONDOWN;
    // Pushed events never reach SDL's own button state: they hold the
    // button here until their release.
    self->mEventHeld[button].store(down, std::memory_order_relaxed);
    if (down) {
        self->mButtons.press(button);
    } else {
        self->mButtons.release(button);
    }
    return 1;
}

std::uint16_t MouseButtons::getAsyncKeyState(int virtualKey)
{
    Uint32 mask = 0;
    int button = buttonOf(virtualKey, &mask);
    if (button < 0) {
        return 0;
    }
    bool held = (SDL_GetMouseState(nullptr, nullptr) & mask) != 0 || mEventHeld[button].load(std::memory_order_relaxed);
    return mButtons.read(button, held) ? 0x8000u : 0u;
}

} // namespace input
} // namespace platform
