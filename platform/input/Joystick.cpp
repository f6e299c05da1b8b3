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

// The events that report presses and releases: SDL sends a device's events
// while it updates the device, and only those of the types switched on. Axis
// motion stays off: a flood of it would only be dropped.
constexpr Uint32 kPressEvents[] = {SDL_JOYBUTTONDOWN, SDL_JOYBUTTONUP, SDL_JOYHATMOTION};

} // namespace

int Joystick::watch(void* joystick, SDL_Event* event)
{
    Joystick* self = static_cast<Joystick*>(joystick);
    if (event->type == SDL_JOYBUTTONDOWN || event->type == SDL_JOYBUTTONUP) {
        if (event->jbutton.which == self->mInstance.load(std::memory_order_relaxed) &&
            event->jbutton.button < JoystickState::kButtonCount) {
            if (event->type == SDL_JOYBUTTONDOWN) {
                self->mButtons.press(event->jbutton.button);
            } else {
                self->mButtons.release(event->jbutton.button);
            }
        }
    } else if (event->type == SDL_JOYHATMOTION) {
        if (event->jhat.which == self->mInstance.load(std::memory_order_relaxed) &&
            event->jhat.hat < JoystickState::kPovCount && event->jhat.value != SDL_HAT_CENTERED) {
            self->mHatPushed.mark(event->jhat.hat, event->jhat.value);
        }
    }
    return 1;
}

void Joystick::forgetPresses()
{
    mButtons.clear();
    mHatPushed.clear();
}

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
    forgetPresses();
    mInstance.store(SDL_JoystickInstanceID(mJoystick), std::memory_order_relaxed);
    for (Uint32 type : kPressEvents) {
        SDL_EventState(type, SDL_ENABLE);
    }
    SDL_AddEventWatch(&Joystick::watch, this);
    return Result::ok;
}

void Joystick::close()
{
    if (mJoystick != nullptr) {
        SDL_DelEventWatch(&Joystick::watch, this);
        mInstance.store(-1, std::memory_order_relaxed);
        SDL_JoystickClose(mJoystick);
        mJoystick = nullptr;
    }
    mAcquired = false;
}

void Joystick::unacquire()
{
    mAcquired = false;
    forgetPresses();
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
            forgetPresses();
            mInstance.store(SDL_JoystickInstanceID(mJoystick), std::memory_order_relaxed);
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
        unacquire();
        return Result::otherAppHasPriority;
    }
    if (!SDL_JoystickGetAttached(mJoystick) && !reattach()) {
        unacquire();
        return Result::unplugged;
    }
    // What was pressed since the last read in the background belongs to
    // the other window, not to the first read once the focus is back.
    if (!mAcquired) {
        forgetPresses();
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
        unacquire();
        return Result::inputLost;
    }

    int axisCount = SDL_JoystickNumAxes(mJoystick);
    for (int i = 0; i < JoystickState::kAxisCount; ++i) {
        // SDL's -32768..32767 moved onto DirectInput's default 0..65535.
        state->axes[i] = i < axisCount ? SDL_JoystickGetAxis(mJoystick, i) + 32768 : 0;
    }
    int hatCount = SDL_JoystickNumHats(mJoystick);
    for (int i = 0; i < JoystickState::kPovCount; ++i) {
        // A hat pushed and let go since the read before reads as pushed.
        Uint8 hat = i < hatCount ? SDL_JoystickGetHat(mJoystick, i) : SDL_HAT_CENTERED;
        Uint8 pushed = mHatPushed.take(i);
        state->povs[i] = povOfHat(hat != SDL_HAT_CENTERED ? hat : pushed);
    }
    int buttonCount = SDL_JoystickNumButtons(mJoystick);
    for (int i = 0; i < JoystickState::kButtonCount; ++i) {
        bool held = i < buttonCount && SDL_JoystickGetButton(mJoystick, i) != 0;
        state->buttons[i] = mButtons.read(i, held) ? 0x80 : 0;
    }
    return Result::ok;
}

} // namespace input
} // namespace platform
