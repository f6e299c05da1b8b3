#pragma once

#include "platform/input/VirtualKey.h"

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace platform {
namespace input {

// The keyboard state by virtual key, like the system's keyboard state: SDL's
// own key state, plus the keys that key events pushed into SDL's queue hold
// (synthetic events never reach SDL's state). Needs SDL's video subsystem.
class Keyboard {
public:
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard() { close(); }

    // Starts watching key events. Keys pushed before open are not seen.
    void open();
    void close();

    // Bit 7 of state[k] is set while virtual key k is held; the other bits
    // are 0.
    void getState(std::uint8_t state[kVirtualKeyCount]) const;

private:
    static int watch(void* keyboard, SDL_Event* event);

    bool mOpen = false;
    // Written from whichever thread pushes an event, read on the main thread.
    std::atomic<std::uint8_t> mEventKeys[kVirtualKeyCount] = {};
};

} // namespace input
} // namespace platform
