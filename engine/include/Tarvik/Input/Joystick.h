#pragma once

namespace Tarvik {
namespace Input {

// One joystick as sampled at the last update of the manager. The handle
// points at a device the manager owns; it is valid until Manager::destroy.
class Joystick {
public:
    class Impl;

    static constexpr int kButtonNumber = 132;
    static constexpr int kHatUp = 128;
    static constexpr int kHatDown = 129;
    static constexpr int kHatLeft = 130;
    static constexpr int kHatRight = 131;

    explicit Joystick(Impl* impl) : mImpl(impl) {}
    ~Joystick() { mImpl = nullptr; }
    Joystick(const Joystick&) = default;
    Joystick& operator=(const Joystick&) = default;

    // Buttons 0..127 are the device's, 128..131 the hat's up, down, left and
    // right; any other number reads as released.
    bool isOn(int button) const;
    // Axis 0..7 (X, Y, Z, X, Y and Z rotation, two sliders), 0..65535; any
    // other index reads 0.
    int analog(int i) const;
    int analogNumber() const;
    // Whether the last update could read the device (it is attached and the
    // window is active).
    bool isEnabled() const;

private:
    Impl* mImpl;
};

} // namespace Input
} // namespace Tarvik
