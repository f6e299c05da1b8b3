/*
 * Maps engine key codes to the platform's virtual keys. Runs of keys are handled first, by their
 * offset from the first key, then single keys in a switch.
 */
#include "KeyTable.h"

#include "Tarvik/Input/Keyboard.h"
#include "platform/input/VirtualKey.h"

namespace Tarvik {
namespace Input {

namespace vk = platform::input::vk;

int virtualKeyOfCode(int code)
{
    // Returned unchanged, so the virtual keys of letters and digits must equal their ASCII values.
    if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) {
        return code;
    }
    // 'a' is 97, and 97 - 97 + 65 gives 65, the same key as 'A'.
    if (code >= 'a' && code <= 'z') {
        return code - 'a' + 'A';
    }
    // Needs consecutive codes on both sides: kF1 + 4 becomes vk::f1 + 4.
    if (code >= Key::kF1 && code < Key::kF1 + 12) {
        return vk::f1 + (code - Key::kF1);
    }
    if (code >= Key::kNumpad0 && code < Key::kNumpad0 + 10) {
        return vk::numpad0 + (code - Key::kNumpad0);
    }
    switch (code) {
    case ' ':
        return vk::space;
    case '+':
        return vk::oemPlus;
    case ',':
        return vk::oemComma;
    case '-':
        return vk::oemMinus;
    case '.':
        return vk::oemPeriod;
    case Key::kReturn:
        return vk::returnKey;
    case Key::kTab:
        return vk::tab;
    case Key::kEscape:
        return vk::escape;
    case Key::kShift:
        return vk::shift;
    case Key::kControl:
        return vk::control;
    case Key::kAlt:
        return vk::menu;
    case Key::kUp:
        return vk::up;
    case Key::kDown:
        return vk::down;
    case Key::kLeft:
        return vk::left;
    case Key::kRight:
        return vk::right;
    default:
        return 0;
    }
}

} // namespace Input
} // namespace Tarvik
