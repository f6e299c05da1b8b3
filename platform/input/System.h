#pragma once

#include "platform/input/Result.h"

namespace platform {
namespace input {

// Device types as DirectInput's enumeration reports them (the low byte of a
// device's type) and as the engine takes them: every pad is a joystick.
namespace deviceType {
constexpr int joystick = 20;
constexpr int driving = 22;
constexpr int flight = 23;
constexpr int supplemental = 28;
} // namespace deviceType

// The input system: SDL's video subsystem (keyboard state and layout) and its
// joystick subsystem, up from create to destroy. Main thread only.
class System {
public:
    System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;
    ~System() { destroy(); }

    Result create();
    void destroy();
    bool exists() const { return mStarted; }

    // The attached game devices, numbered 0..count-1 in SDL's order.
    Result getDeviceCount(int* count) const;
    // The type of device `index` (deviceType::...); 0 when there is none.
    int getDeviceType(int index) const;

    // Reads every open device anew and notices devices that came or went.
    // Once per frame, before the devices are read.
    void poll();

private:
    bool mStarted = false;
};

} // namespace input
} // namespace platform
