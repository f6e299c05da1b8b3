#include "platform/input/Keyboard.h"

#include <SDL.h>

namespace platform {
namespace input {

namespace {
constexpr std::uint8_t kHeld = 0x80;
}

void Keyboard::open()
{
    if (!mOpen) {
        for (std::atomic<std::uint8_t>& key : mEventKeys) {
            key.store(0, std::memory_order_relaxed);
        }
        mLatch.clear();
        SDL_AddEventWatch(&Keyboard::watch, this);
        mOpen = true;
    }
}

void Keyboard::close()
{
    if (mOpen) {
        SDL_DelEventWatch(&Keyboard::watch, this);
        mOpen = false;
    }
}

int Keyboard::watch(void* keyboard, SDL_Event* event)
{
    if (event->type != SDL_KEYDOWN && event->type != SDL_KEYUP) {
        return 1;
    }
    Keyboard* self = static_cast<Keyboard*>(keyboard);
    int key = virtualKeyOf(event->key.keysym.sym);
    if (key == 0) {
        return 1;
    }
    // SDL marks a real key held before it posts the event, so SDL's state
    // already covers it. Only keys SDL does not hold are kept here: a real
    // key's release may never be posted (key-up events can be switched off)
    // and would leave it held for good.
    int scancodeCount = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&scancodeCount);
    SDL_Scancode scancode = event->key.keysym.scancode;
    bool heldBySdl = scancode > SDL_SCANCODE_UNKNOWN && scancode < scancodeCount && sdlKeys[scancode] != 0;
    self->take(key, event->type == SDL_KEYDOWN, event->key.repeat != 0, heldBySdl);
    return 1;
}

void Keyboard::feed(int virtualKey, bool down)
{
    if (mOpen && virtualKey > 0 && virtualKey < kVirtualKeyCount) {
        take(virtualKey, down, false, false);
    }
}

void Keyboard::take(int key, bool down, bool repeat, bool heldBySdl)
{
    if (!down) {
        mEventKeys[key].store(0, std::memory_order_relaxed);
        mLatch.release(key);
        return;
    }
    // A key's down and up can both arrive between two frames; the frame
    // after them must still see the press once.
    if (!repeat) {
        mLatch.press(key);
    }
    if (!heldBySdl) {
        mEventKeys[key].store(kHeld, std::memory_order_relaxed);
    }
}

void Keyboard::getState(std::uint8_t state[kVirtualKeyCount])
{
    for (int k = 0; k < kVirtualKeyCount; ++k) {
        state[k] = mEventKeys[k].load(std::memory_order_relaxed);
    }
    int scancodeCount = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&scancodeCount);
    for (int scancode = 0; scancode < scancodeCount; ++scancode) {
        if (sdlKeys[scancode] != 0) {
            int key = virtualKeyOf(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
            if (key != 0) {
                state[key] = kHeld;
            }
        }
    }
    for (int k = 0; k < kVirtualKeyCount; ++k) {
        state[k] = mLatch.read(k, state[k] != 0) ? kHeld : 0;
    }
}

} // namespace input
} // namespace platform
