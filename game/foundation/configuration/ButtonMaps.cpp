/*
 * Holds two global tables, indexed by button, with the keyboard key and the joystick input of
 * each. setDefaults fills both, and the other functions look up or change single entries, so a
 * button must lie in 0 to kCount - 1.
 */
#include "foundation/configuration/ButtonMaps.h"

#include "Tarvik/Input/Joystick.h"
#include "Tarvik/Input/Keyboard.h"

namespace Buttons {

namespace Key = Tarvik::Input::Key;
using Tarvik::Input::Joystick;

int32_t gKeyboardMap[kCount];
int32_t gJoystickMap[kCount];

void setDefaults()
{
    for (int32_t b = 0; b < kCount; ++b) {
        gJoystickMap[b] = -1;
        gKeyboardMap[b] = 0;
    }
    gJoystickMap[kUp] = Joystick::kHatUp;
    gJoystickMap[kRight] = Joystick::kHatRight;
    gJoystickMap[kDown] = Joystick::kHatDown;
    gJoystickMap[kLeft] = Joystick::kHatLeft;
    // Buttons 4 to 13 take joystick inputs 0 to 9; those from 14 on keep the -1 set above.
    for (int32_t b = 4; b <= 13; ++b) {
        gJoystickMap[b] = b - 4;
    }
    // The order is the button order: entry 4 is 'c', so an insertion shifts every later key.
    const int32_t keys[kCount] = {
        Key::kUp,      Key::kRight,  Key::kDown,   Key::kLeft,   'c',          'x',          'z',          'a',
        Key::kControl, ' ',          'q',          'w',          's',          'd',          Key::kEscape, Key::kF1,
        Key::kF1 + 1,  Key::kF1 + 2, Key::kF1 + 3, Key::kF1 + 4, Key::kF1 + 5, Key::kF1 + 6, Key::kF1 + 7, Key::kF1 + 8,
    };
    for (int32_t b = 0; b < kCount; ++b) {
        gKeyboardMap[b] = keys[b];
    }
}

void keyName(String& out, int32_t button)
{
    const int32_t key = gKeyboardMap[button];
    // Tested before the range below, where ' ' (32) would come out as a bare blank.
    if (key == ' ') {
        out.assign("space");
    } else if (key == Key::kControl) {
        out.assign("control");
    } else if (key > 0 && key < 128) {
        const char text = static_cast<char>(key);
        out.assign(&text, 1);
    } else {
        out.assign("");
    }
}

int32_t joystickButton(int32_t button)
{
    return gJoystickMap[button];
}

void setJoystickButton(int32_t button, int32_t joystick)
{
    gJoystickMap[button] = joystick;
}

} // namespace Buttons
