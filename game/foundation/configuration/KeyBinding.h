#pragma once

#include <cstdint>

// The joystick button that the configuration assigns to one logical button.
class KeyBinding {
public:
    // A binding holds one of the pad's buttons the key-layout window assigns,
    // device buttons 0..9 (Buttons::kPadButtonCount).
    static constexpr int32_t kFirst = 0;
    static constexpr int32_t kLast = 9;

    KeyBinding() : mButton(0), mJoystick(kFirst) {}

    // Binds the logical button with the joystick button it has now.
    void set(int32_t button);
    // Gives the logical button this binding's joystick button.
    void apply() const;

    int32_t button() const { return mButton; }
    int32_t joystick() const { return mJoystick; }
    // Values outside the pad's buttons (none, the hat, a button no key-layout
    // window gives) are refused and leave the binding as it was, so a
    // "config.ini" that names one keeps that binding's default; false then.
    bool setJoystick(int32_t joystick);

private:
    int32_t mButton;
    int32_t mJoystick;
};
