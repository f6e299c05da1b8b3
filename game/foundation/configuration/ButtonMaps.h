#pragma once

#include "foundation/configuration/Buttons.h"

#include <cstdint>

// The logical buttons' device maps, shared by the sampling in Buttons.cpp and
// the accessors in ButtonMaps.cpp; kept apart from the sampling so that the
// configuration's text can be read and written without the input manager.
namespace Buttons {

// Engine key code per logical button; 0 or less is no key.
extern int32_t gKeyboardMap[kCount];
// Engine joystick button per logical button; -1 is none.
extern int32_t gJoystickMap[kCount];

} // namespace Buttons
