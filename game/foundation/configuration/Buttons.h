#pragma once

#include "foundation/text/String.h"

#include <cstdint>

// The 24 logical buttons the game asks instead of the devices: each folds one
// keyboard key and one joystick button (the four directions also the first
// joystick's stick) into a pressed flag and a hold counter, sampled once per
// game step. Free functions over global state; button numbers are not checked.
// Main thread only.
namespace Buttons {

constexpr int32_t kCount = 24;
// The pad's device buttons the game assigns: 0 .. kPadButtonCount - 1.
constexpr int32_t kPadButtonCount = 10;

// The buttons the game names by their use.
enum : int32_t {
    kUp = 0,
    kRight = 1,
    kDown = 2,
    kLeft = 3,
    kSkip = 4,
    kDecide = 5,
    kCancel = 6,
    kFastForward = 8,
    kScreenshot = 9,
    kPagePrevious = 10,
    kPageNext = 11,
    kQuit = 14,
    kReturnToTitle = 23,
};

// Joystick map: the hat for the directions, device buttons 0..9 for buttons
// 4..13, nothing for the rest. Keyboard map: arrows, c x z a, Control, space,
// q w s d, Escape, F1..F9.
void setDefaults();

// Takes the joystick count from the input manager, and whether joystick 0
// answered; clears every flag and counter.
void create();

// One game step; the engine has sampled the devices for the frame before.
void update();

bool isOn(int32_t button);
// The first step of a press.
bool isTriggered(int32_t button);
// Steps held (from 1) while pressed, steps since release (from -1) after;
// 0 for a button that is held but suppressed by its opposite direction.
int32_t count(int32_t button);
// The press itself, then from the 32nd step held every period steps. A period
// below 1 counts as 1.
bool isRepeated(int32_t button, int32_t period);
// The most recently pressed of the four directions held for fewer than 1024
// steps (the lower button on a tie); -1 when there is none.
int32_t latestDirection();
// The first of device buttons 0..9 held on joystick 0 when the "pad" option
// is on and that joystick answers; else -1 (the key-binding screen's probe).
int32_t firstJoystickButton();
int32_t joystickCount();
// Buttons 4..23 read released with counter 0 (a screen change swallows the
// press that caused it); the directions keep their state.
void clearActionButtons();

// "space", "control", the character of any other key below 128, or the empty
// text: the names of the key bindings in "config.ini".
void keyName(String& out, int32_t button);

// The engine joystick button of a logical button (0..127 device buttons,
// 128..131 the hat's up, down, left, right; -1 none): the configuration's key
// bindings read and replace these.
int32_t joystickButton(int32_t button);
void setJoystickButton(int32_t button, int32_t joystick);

} // namespace Buttons
