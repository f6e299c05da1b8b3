/*
 * Copies a logical button's joystick button out of the map, lets it change within the pad's range,
 * and writes it back only on apply().
 */
#include "foundation/configuration/KeyBinding.h"

#include "foundation/configuration/Buttons.h"

void KeyBinding::set(int32_t button)
{
    mButton = button;
    mJoystick = Buttons::joystickButton(button);
}

void KeyBinding::apply() const
{
    Buttons::setJoystickButton(mButton, mJoystick);
}

bool KeyBinding::setJoystick(int32_t joystick)
{
    if (joystick < kFirst || joystick > kLast) {
        return false;
    }
    mJoystick = joystick;
    return true;
}
