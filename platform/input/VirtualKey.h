#pragma once

#include <cstdint>

namespace platform {
namespace input {

// Windows virtual-key codes: the index space of the keyboard state.
namespace vk {
constexpr int lButton = 0x01;
constexpr int rButton = 0x02;
constexpr int mButton = 0x04;
constexpr int tab = 0x09;
constexpr int returnKey = 0x0D;
constexpr int shift = 0x10;
constexpr int control = 0x11;
constexpr int menu = 0x12;
constexpr int escape = 0x1B;
constexpr int space = 0x20;
constexpr int left = 0x25;
constexpr int up = 0x26;
constexpr int right = 0x27;
constexpr int down = 0x28;
constexpr int numpad0 = 0x60;
constexpr int f1 = 0x70;
constexpr int oemPlus = 0xBB;
constexpr int oemComma = 0xBC;
constexpr int oemMinus = 0xBD;
constexpr int oemPeriod = 0xBE;
} // namespace vk

constexpr int kVirtualKeyCount = 256;

// The virtual key of an SDL key code (the layout's meaning of a key, as
// virtual keys follow the layout); 0 for a key without one. Keypad Enter is
// Return, either Shift, Control or Alt is the plain modifier.
int virtualKeyOf(std::int32_t sdlKeycode);

} // namespace input
} // namespace platform
