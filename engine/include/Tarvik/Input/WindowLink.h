#pragma once

#include "Tarvik/Base/WindowHandle.h"

namespace Tarvik {
namespace Input {

// What the input module reads of its window at every update. The window's
// owner supplies it (the framework, over the window creator) and keeps it
// alive until Manager::destroy; tests supply their own, since the system's
// focus never arrives without a screen.
class WindowLink {
public:
    // Whether the window is active: keys, mouse buttons, the wheel and the
    // joysticks are read only then.
    virtual bool isActive() = 0;
    // The direction of the last wheel notch not yet read (-1, 0 or +1);
    // reading resets it to 0.
    virtual int mouseWheel() = 0;
    // The window whose client area the cursor is measured in; null leaves
    // the cursor at (0, 0).
    virtual WindowHandle window() = 0;

protected:
    ~WindowLink() = default;
};

} // namespace Input
} // namespace Tarvik
