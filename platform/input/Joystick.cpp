#include "platform/input/Joystick.h"

#include <SDL.h>

#include <cstring>

namespace platform {
namespace input {

namespace {

std::uint32_t povOfHat(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP:
        return 0;
    case SDL_HAT_RIGHTUP:
        return 4500;
    case SDL_HAT_RIGHT:
        return 9000;
    case SDL_HAT_RIGHTDOWN:
        return 13500;
    case SDL_HAT_DOWN:
        return 18000;
    case SDL_HAT_LEFTDOWN:
        return 22500;
    case SDL_HAT_LEFT:
        return 27000;
    case SDL_HAT_LEFTUP:
        return 31500;
    default:
        return JoystickState::kPovCentred;
    }
}

} // namespace

Result Joystick::open(int deviceIndex)
{
    close();
    if (deviceIndex < 0 || deviceIndex >= SDL_NumJoysticks()) {
        return Result::invalidParam;
    }
    mJoystick = SDL_JoystickOpen(deviceIndex);
    if (mJoystick == nullptr) {
        return Result::notInitialized;
    }
    SDL_JoystickGUID guid = SDL_JoystickGetGUID(mJoystick);
    static_assert(sizeof(guid.data) == sizeof(mGuid));
    std::memcpy(mGuid, guid.data, sizeof(mGuid));
    return Result::ok;
}

void Joystick::close()
{
    if (mJoystick != nullptr) {
        SDL_JoystickClose(mJoystick);
        mJoystick = nullptr;
    }
    mAcquired = false;
}

// A device that comes back gets a new SDL instance. Take the first attached
// device with our GUID that nobody here has open.
bool Joystick::reattach()
{
    int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        SDL_JoystickGUID guid = SDL_JoystickGetDeviceGUID(i);
        if (std::memcmp(guid.data, mGuid, sizeof(mGuid)) != 0) {
            continue;
        }
        if (SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(i)) != nullptr) {
            continue;
        }
        SDL_Joystick* joystick = SDL_JoystickOpen(i);
        if (joystick != nullptr) {
            SDL_JoystickClose(mJoystick);
            mJoystick = joystick;
            return true;
        }
    }
    return false;
}

Result Joystick::acquire(bool foreground)
{
    if (mJoystick == nullptr) {
        return Result::notInitialized;
    }
    if (!foreground) {
        mAcquired = false;
        return Result::otherAppHasPriority;
    }
    if (!SDL_JoystickGetAttached(mJoystick) && !reattach()) {
        mAcquired = false;
        return Result::unplugged;
    }
    mAcquired = true;
    return Result::ok;
}

Result Joystick::getState(JoystickState* state)
{
    if (mJoystick == nullptr) {
        return Result::notInitialized;
    }
    if (!mAcquired) {
        return Result::notAcquired;
    }
    if (!SDL_JoystickGetAttached(mJoystick)) {
        mAcquired = false;
        return Result::inputLost;
    }

    int axisCount = SDL_JoystickNumAxes(mJoystick);
    for (int i = 0; i < JoystickState::kAxisCount; ++i) {
        // SDL's -32768..32767 moved onto DirectInput's default 0..65535.
        state->axes[i] = i < axisCount ? SDL_JoystickGetAxis(mJoystick, i) + 32768 : 0;
    }
    int hatCount = SDL_JoystickNumHats(mJoystick);
    for (int i = 0; i < JoystickState::kPovCount; ++i) {
        state->povs[i] = i < hatCount ? povOfHat(SDL_JoystickGetHat(mJoystick, i)) : JoystickState::kPovCentred;
    }
    int buttonCount = SDL_JoystickNumButtons(mJoystick);
    for (int i = 0; i < JoystickState::kButtonCount; ++i) {
        state->buttons[i] = i < buttonCount && SDL_JoystickGetButton(mJoystick, i) != 0 ? 0x80 : 0;
    }
    return Result::ok;
}

} // namespace input
} // namespace platform
