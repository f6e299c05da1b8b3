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

void MouseButtons::open()
{
    if (!mOpen) {
        mWentDown.clear();
        // SDL keeps its button state either way; the event is what tells of
        // a press already over.
        SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
        SDL_AddEventWatch(&MouseButtons::watch, this);
        mOpen = true;
    }
}

void MouseButtons::close()
{
    if (mOpen) {
        SDL_DelEventWatch(&MouseButtons::watch, this);
        mOpen = false;
    }
}

int MouseButtons::watch(void* buttons, SDL_Event* event)
{
    if (event->type != SDL_MOUSEBUTTONDOWN) {
        return 1;
    }
    MouseButtons* self = static_cast<MouseButtons*>(buttons);
    switch (event->button.button) {
    case SDL_BUTTON_LEFT:
        self->mWentDown.mark(0, 1);
        break;
    case SDL_BUTTON_RIGHT:
        self->mWentDown.mark(1, 1);
        break;
    case SDL_BUTTON_MIDDLE:
        self->mWentDown.mark(2, 1);
        break;
    default:
        break;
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
    bool wentDown = mWentDown.take(button) != 0;
    bool held = (SDL_GetMouseState(nullptr, nullptr) & mask) != 0;
    return held || wentDown ? 0x8000u : 0u;
}

} // namespace input
} // namespace platform
