#pragma once

#include "platform/input/PressLatch.h"
#include "platform/input/VirtualKey.h"

#include <atomic>
#include <cstdint>

union SDL_Event;

namespace platform {
namespace input {

// The keyboard state by virtual key, like the system's keyboard state: SDL's
// own key state, plus the keys that key events pushed into SDL's queue hold
// (synthetic events never reach SDL's state). Read once a frame, it also
// holds every key that went down since the read before, so a press that
// began and ended between two reads is seen in one, and a key seen held, let
// go and pressed again between two reads reads as let go once before the
// press. Needs SDL's video subsystem.
class Keyboard {
public:
    Keyboard() = default;
    Keyboard(const Keyboard&) = delete;
    Keyboard& operator=(const Keyboard&) = delete;
    ~Keyboard() { close(); }

    // Starts watching key events. Keys pushed before open are not seen.
    void open();
    void close();

    // Bit 7 of state[k] is set while virtual key k is held, or when it went
    // down since the last call (but for the release before it, above); the
    // other bits are 0.
    void getState(std::uint8_t state[kVirtualKeyCount]);

    // Virtual key k going down or up as a key event would have it, for
    // whoever has no keyboard to press (a tool, a test); ignored while
    // closed or for a key outside the table.
    void feed(int virtualKey, bool down);

private:
    static int watch(void* keyboard, SDL_Event* event);
    void take(int key, bool down, bool repeat, bool heldBySdl);

    bool mOpen = false;
    // Written from whichever thread pushes an event, read on the main thread.
    std::atomic<std::uint8_t> mEventKeys[kVirtualKeyCount] = {};
    // Keys that went down or up since the last getState, whoever holds them.
    PressLatch<kVirtualKeyCount> mLatch;
};

} // namespace input
} // namespace platform
