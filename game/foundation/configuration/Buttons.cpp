/*
 * Turns the state of the keyboard and joystick 0 into one pressed flag and one signed counter per
 * logical button. create() resets both arrays and looks for the joystick; then each update()
 * clears the flags, takes the joystick, adds the keyboard, steps the counters and last settles
 * opposite directions. Most queries read what these arrays hold, while firstJoystickButton() asks
 * the device itself. A counter above 0 counts steps held, one below 0 steps since release.
 */
#include "foundation/configuration/Buttons.h"

#include "foundation/configuration/ButtonMaps.h"
#include "foundation/configuration/Configuration.h"

#include "Tarvik/Input/Manager.h"

namespace Buttons {

namespace {

using Tarvik::Input::Joystick;

// The stick counts as pushed beyond a quarter of its travel from the centre.
constexpr int kStickLow = 0x4000;
constexpr int kStickHigh = 0xC000;
constexpr int32_t kLatestDirectionLimit = 1024;
constexpr int32_t kRepeatDelay = 32;

bool gPressed[kCount];
int32_t gCounter[kCount];
bool gJoystickFound = false;
int32_t gJoystickCount = 0;

bool padEnabled()
{
    return Configuration::instance().pad.value() != 0;
}

// Counters grow for as long as a button stays held; they wrap rather than
// overflow.
int32_t step(int32_t counter, int32_t delta)
{
    return static_cast<int32_t>(static_cast<uint32_t>(counter) + static_cast<uint32_t>(delta));
}

void sampleJoystick()
{
    const Joystick joystick = Tarvik::Input::Manager::instance().joystick(0);
    if (!joystick.isEnabled()) {
        return;
    }
    for (int32_t b = 0; b < kCount; ++b) {
        if (gJoystickMap[b] >= 0) {
            // Plain assignment is enough, since update() has just cleared the flags and adds the
            // keyboard afterwards.
            gPressed[b] = joystick.isOn(gJoystickMap[b]);
        }
    }
    if (joystick.analogNumber() > 1) {
        const int x = joystick.analog(0);
        const int y = joystick.analog(1);
        // The stick adds to the mapped button's result instead of replacing it, so that button
        // still works with the stick centred.
        gPressed[kUp] = gPressed[kUp] || y < kStickLow;
        gPressed[kRight] = gPressed[kRight] || x > kStickHigh;
        gPressed[kDown] = gPressed[kDown] || y > kStickHigh;
        gPressed[kLeft] = gPressed[kLeft] || x < kStickLow;
    }
}

// Of two opposite directions held at once the later press wins; pressed in the
// same step, neither does. The counters keep running.
void resolveOpposites(int32_t a, int32_t b)
{
    if (gPressed[a] && gPressed[b]) {
        // With up held for 10 steps and down for 1, down stays pressed and up reads released. Both
        // lines compare only counters, so changing the first flag does not upset the second.
        gPressed[a] = gCounter[a] < gCounter[b];
        gPressed[b] = gCounter[b] < gCounter[a];
    }
}

} // namespace

void create()
{
    for (int32_t b = 0; b < kCount; ++b) {
        gPressed[b] = false;
        gCounter[b] = 0;
    }
    const Tarvik::Input::Manager input = Tarvik::Input::Manager::instance();
    gJoystickFound = false;
    gJoystickCount = input.joystickNumber();
    if (gJoystickCount > 0) {
        gJoystickFound = input.joystick(0).isEnabled();
    }
}

void update()
{
    for (int32_t b = 0; b < kCount; ++b) {
        gPressed[b] = false;
    }
    if (padEnabled() && gJoystickFound) {
        sampleJoystick();
    }
    const Tarvik::Input::Keyboard keyboard = Tarvik::Input::Manager::instance().keyboard();
    for (int32_t b = 0; b < kCount; ++b) {
        if (gKeyboardMap[b] > 0) {
            gPressed[b] = gPressed[b] || keyboard.isOn(gKeyboardMap[b]);
        }
    }
    for (int32_t b = 0; b < kCount; ++b) {
        if (gPressed[b]) {
            // A counter left negative by a release restarts from 0, so the first step of a press
            // gives 1, the value isTriggered() looks for.
            gCounter[b] = step(gCounter[b] < 0 ? 0 : gCounter[b], 1);
        } else {
            gCounter[b] = step(gCounter[b] > 0 ? 0 : gCounter[b], -1);
        }
    }
    // Must follow the counting: a suppressed direction would otherwise count as released, and
    // letting go of its opposite would look like a new press.
    resolveOpposites(kUp, kDown);
    resolveOpposites(kRight, kLeft);
}

bool isOn(int32_t button)
{
    return gPressed[button];
}

bool isTriggered(int32_t button)
{
    return gPressed[button] && gCounter[button] == 1;
}

int32_t count(int32_t button)
{
    return gPressed[button] || gCounter[button] < 0 ? gCounter[button] : 0;
}

bool isRepeated(int32_t button, int32_t period)
{
    if (!gPressed[button]) {
        return false;
    }
    const int32_t counter = gCounter[button];
    if (counter == 1) {
        return true;
    }
    // With a period of 8 this holds at 32, 40, 48 and so on.
    return counter >= kRepeatDelay && (counter - kRepeatDelay) % (period < 1 ? 1 : period) == 0;
}

int32_t latestDirection()
{
    int32_t latest = -1;
    for (int32_t b = kUp; b <= kLeft; ++b) {
        if (gPressed[b] && gCounter[b] < kLatestDirectionLimit && (latest < 0 || gCounter[b] < gCounter[latest])) {
            latest = b;
        }
    }
    return latest;
}

int32_t firstJoystickButton()
{
    if (!padEnabled() || !gJoystickFound) {
        return -1;
    }
    // Asks the device rather than the flags, so a button that no logical button maps to is found
    // too.
    const Joystick joystick = Tarvik::Input::Manager::instance().joystick(0);
    if (!joystick.isEnabled()) {
        return -1;
    }
    for (int32_t j = 0; j < kPadButtonCount; ++j) {
        if (joystick.isOn(j)) {
            return j;
        }
    }
    return -1;
}

int32_t joystickCount()
{
    return gJoystickCount;
}

void clearActionButtons()
{
    for (int32_t b = kSkip; b < kCount; ++b) {
        gPressed[b] = false;
        gCounter[b] = 0;
    }
}

} // namespace Buttons
