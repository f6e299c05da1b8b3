#include "JoystickImpl.h"

namespace Tarvik {
namespace Input {

bool Joystick::isOn(int button) const
{
    // The button numbers come from "config.ini": outside the range is released.
    if (button < 0 || button >= kButtonNumber) {
        return false;
    }
    return mImpl->buttons()[button] != 0;
}

int Joystick::analog(int i) const
{
    if (i < 0 || i >= Impl::kAnalogNumber) {
        return 0;
    }
    return mImpl->mAnalogs[i];
}

int Joystick::analogNumber() const
{
    return Impl::kAnalogNumber;
}

bool Joystick::isEnabled() const
{
    return mImpl->mEnabled;
}

} // namespace Input
} // namespace Tarvik
