#pragma once

#include "platform/input/PressLatch.h"
#include "platform/input/Result.h"

#include <atomic>
#include <cstdint>

struct _SDL_Joystick;
union SDL_Event;

namespace platform {
namespace input {

// One reading of a joystick, laid out like DirectInput's extended joystick
// state as far as the engine reads it.
struct JoystickState {
    static constexpr int kAxisCount = 8;
    static constexpr int kPovCount = 4;
    static constexpr int kButtonCount = 128;
    static constexpr std::uint32_t kPovCentred = 0xFFFFFFFFu;

    // X, Y, Z, X rotation, Y rotation, Z rotation, slider 0, slider 1, each
    // 0..65535; 0 for an axis the device lacks.
    std::int32_t axes[kAxisCount];
    // Hundredths of a degree clockwise from straight up; kPovCentred when
    // centred or absent.
    std::uint32_t povs[kPovCount];
    // 0x80 while held, or when it went down since the read before; 0 in
    // the read after one that saw it held when it was let go since (a press
    // after that release shows in the read after).
    std::uint8_t buttons[kButtonCount];
};

// A joystick device over an SDL joystick. It reads only while acquired, and
// an acquisition holds only while its window is in the foreground. A device
// that was unplugged is found again by its GUID when it comes back. Like the
// keyboard, a read also holds every button that went down since the read
// before, and a hat's last direction since then, so a press that began and
// ended between two reads is seen in one, and a release between two reads
// of a held button is seen before the press that followed it; what went
// down while it was not acquired, or before the first read once acquired
// again, is never seen. Main thread only.
class Joystick {
public:
    Joystick() = default;
    Joystick(const Joystick&) = delete;
    Joystick& operator=(const Joystick&) = delete;
    ~Joystick() { close(); }

    // Opens device `deviceIndex` of the input system.
    Result open(int deviceIndex);
    void close();
    bool isOpen() const { return mJoystick != nullptr; }

    // The window's owner says whether the window is in the foreground: the
    // system's focus never arrives without a screen.
    Result acquire(bool foreground);
    void unacquire();
    Result getState(JoystickState* state);

private:
    static int watch(void* joystick, SDL_Event* event);
    bool reattach();
    void forgetPresses();

    _SDL_Joystick* mJoystick = nullptr;
    std::uint8_t mGuid[16] = {};
    bool mAcquired = false;
    // The SDL instance the events of the device name; -1 while closed.
    std::atomic<std::int32_t> mInstance{-1};
    // Set by the events SDL sends while it updates the device.
    PressLatch<JoystickState::kButtonCount> mButtons;
    // SDL's hat value; 0 (centred) when the hat was not pushed.
    PressLatch<JoystickState::kPovCount> mHatPushed;
};

} // namespace input
} // namespace platform
