#pragma once

#include <cstdint>

// The joystick button that the configuration assigns to one logical button.
class KeyBinding {
public:
    // The engine's joystick buttons: 0..127 on the device, 128..131 the hat;
    // -1 assigns none.
    static constexpr int32_t kNone = -1;
    static constexpr int32_t kLast = 131;

    KeyBinding() : mButton(0), mJoystick(kNone) {}

    // Binds the logical button with the joystick button it has now.
    void set(int32_t button);
    // Gives the logical button this binding's joystick button.
    void apply() const;

    int32_t button() const { return mButton; }
    int32_t joystick() const { return mJoystick; }
    // Values outside -1 .. 131 are refused and leave the binding as it was;
    // false then.
    bool setJoystick(int32_t joystick);

private:
    int32_t mButton;
    int32_t mJoystick;
};
