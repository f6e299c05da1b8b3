#pragma once

#include "Tarvik/Input/Joystick.h"
#include "platform/input/Joystick.h"

#include <cstdint>

namespace Tarvik {
namespace Input {

class Joystick::Impl {
public:
    static constexpr int kAnalogNumber = 8;

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { destroy(); }

    // Opens device `deviceIndex` of the input system.
    void create(int deviceIndex);
    void destroy();
    // Samples the device; it can be read only while the window is active.
    void update(bool windowActive);

    const std::uint8_t* buttons() const { return mButtons[mBufferIndex]; }

    platform::input::Joystick mDevice;
    std::uint8_t mButtons[2][kButtonNumber] = {};
    int mAnalogs[kAnalogNumber] = {};
    int mBufferIndex = 0;
    bool mEnabled = false;
};

} // namespace Input
} // namespace Tarvik
