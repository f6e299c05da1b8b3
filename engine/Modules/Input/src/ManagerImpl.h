#pragma once

#include "JoystickImpl.h"
#include "Tarvik/Base/Array.h"
#include "Tarvik/Input/WindowLink.h"
#include "Tarvik/Math/Vector.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Mouse.h"
#include "platform/input/System.h"

#include <cstdint>

namespace Tarvik {
namespace Input {

class ManagerImpl {
public:
    static constexpr int kKeyNumber = 256;
    static constexpr int kMouseButtonNumber = 3;

    explicit ManagerImpl(WindowLink* window);
    ~ManagerImpl();
    ManagerImpl(const ManagerImpl&) = delete;
    ManagerImpl& operator=(const ManagerImpl&) = delete;

    void update(float pointerScale, const Math::Vector2& pointerOffset);

    const std::uint8_t* keys() const { return mKeys[mBufferIndex]; }
    const std::uint8_t* mouseButtons() const { return mMouseButtons[mBufferIndex]; }

    // Stands in for the DirectInput object; declared first, so it comes up
    // before and goes down after the devices.
    platform::input::System mSystem;
    platform::input::Keyboard mKeyboard;
    platform::input::MouseButtons mMouse;
    int mJoystickNumber = 0;
    Array<Joystick::Impl> mJoysticks;
    int mCursorX = 0;
    int mCursorY = 0;
    int mMotionX = 0;
    int mMotionY = 0;
    int mWheel = 0;
    WindowLink* mWindow;
    int mBufferIndex = 0;
    // Left, right, middle; 1 = held.
    std::uint8_t mMouseButtons[2][kMouseButtonNumber] = {};
    // By virtual key; 1 = held.
    std::uint8_t mKeys[2][kKeyNumber] = {};

private:
    void sampleCursor(float pointerScale, const Math::Vector2& pointerOffset);
    void sampleKeysAndMouse(bool active);
};

extern ManagerImpl* gManagerImpl;

} // namespace Input
} // namespace Tarvik
