#include "platform/input/System.h"

#include <SDL.h>

namespace platform {
namespace input {

namespace {
constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_JOYSTICK;
}

Result System::create()
{
    if (mStarted) {
        return Result::ok;
    }
    // Whether the window is in the foreground is for the devices' acquisition
    // to decide; SDL must not drop presses by its own idea of focus, which
    // never arrives without a screen.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        return Result::notInitialized;
    }
    mStarted = true;
    return Result::ok;
}

void System::destroy()
{
    if (mStarted) {
        SDL_QuitSubSystem(kSubsystems);
        mStarted = false;
    }
}

Result System::getDeviceCount(int* count) const
{
    *count = 0;
    if (!mStarted) {
        return Result::notInitialized;
    }
    int number = SDL_NumJoysticks();
    if (number < 0) {
        return Result::notInitialized;
    }
    *count = number;
    return Result::ok;
}

// SDL calls nearly every pad it knows (by make, or by a mapping) a game
// controller, and a device it knows nothing about is what generic pads and
// sticks present themselves as: both are the joysticks a player plays with.
// Only devices of another nature keep a type of their own.
int System::getDeviceType(int index) const
{
    if (!mStarted || index < 0 || index >= SDL_NumJoysticks()) {
        return 0;
    }
    switch (SDL_JoystickGetDeviceType(index)) {
    case SDL_JOYSTICK_TYPE_WHEEL:
        return deviceType::driving;
    case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
    case SDL_JOYSTICK_TYPE_THROTTLE:
        return deviceType::flight;
    case SDL_JOYSTICK_TYPE_DANCE_PAD:
    case SDL_JOYSTICK_TYPE_GUITAR:
    case SDL_JOYSTICK_TYPE_DRUM_KIT:
        return deviceType::supplemental;
    case SDL_JOYSTICK_TYPE_GAMECONTROLLER:
    case SDL_JOYSTICK_TYPE_ARCADE_PAD:
    case SDL_JOYSTICK_TYPE_ARCADE_STICK:
    case SDL_JOYSTICK_TYPE_UNKNOWN:
    default:
        return deviceType::joystick;
    }
}

void System::poll()
{
    if (mStarted) {
        // Joystick events are switched off, so SDL does not update the
        // devices by itself.
        SDL_JoystickUpdate();
    }
}

} // namespace input
} // namespace platform
