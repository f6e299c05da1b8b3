#pragma once

namespace Tarvik {
namespace Input {

// Engine key codes, read by Keyboard::isOn. Letters read in either case
// ('A' and 'a'), digits, space, '+', ',', '-' and '.' are their characters.
namespace Key {
constexpr int kReturn = 128;
constexpr int kTab = 129;
constexpr int kEscape = 130;
constexpr int kShift = 131;
constexpr int kControl = 132;
constexpr int kAlt = 133;
constexpr int kF1 = 134; // F1..F12 are kF1..kF1 + 11
constexpr int kUp = 146;
constexpr int kDown = 147;
constexpr int kLeft = 148;
constexpr int kRight = 149;
constexpr int kNumpad0 = 150; // keypad 0..9 are kNumpad0..kNumpad0 + 9
} // namespace Key

// The keyboard as sampled at the last update of the manager. A stateless
// handle.
class Keyboard {
public:
    // The key's sample; false for a code outside the table.
    bool isOn(int key) const;
    // The key going down (or up) as the keyboard's own press would, seen by
    // the next update: the press feed of whoever has no keyboard to press, a
    // tool or a test. A code outside the table, or a call before
    // Manager::create, does nothing.
    void feed(int key, bool down) const;
};

} // namespace Input
} // namespace Tarvik
