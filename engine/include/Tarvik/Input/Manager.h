#pragma once

#include "Tarvik/Input/Joystick.h"
#include "Tarvik/Input/Keyboard.h"
#include "Tarvik/Input/WindowLink.h"
#include "Tarvik/Math/Vector.h"

namespace Tarvik {
namespace Input {

// The input module: keyboard, mouse and every joystick attached at creation,
// sampled once per frame by update and kept for the rest of the frame. A
// stateless handle over the one manager. Main thread only.
class Manager {
public:
    // The joysticks are the devices of joystick type attached now. The window
    // link must outlive the manager.
    static void create(WindowLink* window);
    static void destroy();
    static Manager instance() { return Manager(); }

    // Samples everything. The pointer scale and offset map window pixels onto
    // the back buffer: cursor = (window position + offset) * scale, rounded.
    void update(float pointerScale, const Math::Vector2& pointerOffset);

    Keyboard keyboard() const { return Keyboard(); }
    int joystickNumber() const;
    // 0 <= i < joystickNumber().
    Joystick joystick(int i) const;

    // The cursor in back-buffer pixels, and its change since the update
    // before.
    int cursorX() const;
    int cursorY() const;
    int motionX() const;
    int motionY() const;
    // -1, 0 or +1: the last wheel turn since the update before (+1 = away
    // from the user).
    int wheel() const;
    // Button 0 left, 1 right, 2 middle; any other reads as released.
    bool isMouseOn(int button) const;
};

} // namespace Input
} // namespace Tarvik
