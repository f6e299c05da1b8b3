/*
 * Owns the input devices and samples them together in update, for Manager and Keyboard to read.
 * The constructor brings up the system, opens its joysticks, then the keyboard and mouse; the
 * destructor takes them down in reverse. update settles once whether the window is active and
 * applies that to keys, mouse buttons and joysticks alike.
 */
#include "ManagerImpl.h"

#include "ResultCodes.h"
#include "Tarvik/Base/Assert.h"
#include "WindowHandleImpl.h"
#include "platform/input/Mouse.h"
#include "platform/input/VirtualKey.h"
#include "platform/window/Window.h"

#include <cstring>

namespace Tarvik {
namespace Input {

ManagerImpl* gManagerImpl = nullptr;

namespace {

bool isJoystickType(int deviceType)
{
    // The kind of device sits in the low byte; higher bits are ignored.
    return (deviceType & 0xff) == platform::input::deviceType::joystick;
}

} // namespace

ManagerImpl::ManagerImpl(WindowLink* window) : mWindow(window)
{
    HRESULT hr = mSystem.create();
    ASSERT(SUCCEEDED( hr ));

    // Devices of the other types (wheels, flight sticks and the like) are not
    // used; the platform layer reports every pad as a joystick.
    int deviceCount = 0;
    hr = mSystem.getDeviceCount(&deviceCount);
    ASSERT(SUCCEEDED( hr ));
    int joystickCount = 0;
    // The array is sized from this count before a device is opened. With the types joystick,
    // other, joystick, slots 0 and 1 open devices 0 and 2.
    for (int i = 0; i < deviceCount; ++i) {
        if (isJoystickType(mSystem.getDeviceType(i))) {
            ++joystickCount;
        }
    }
    mJoysticks.setSize(joystickCount);
    for (int i = 0; i < deviceCount && mJoystickNumber < joystickCount; ++i) {
        if (isJoystickType(mSystem.getDeviceType(i))) {
            mJoysticks[mJoystickNumber].create(i);
            ++mJoystickNumber;
        }
    }
    mKeyboard.open();
    mMouse.open();
}

ManagerImpl::~ManagerImpl()
{
    mMouse.close();
    mKeyboard.close();
    // The joysticks go before mSystem, since ~Impl still unacquires and closes their devices.
    mJoysticks.setSize(0);
    mSystem.destroy();
}

void ManagerImpl::update(float pointerScale, const Math::Vector2& pointerOffset)
{
    mBufferIndex ^= 1;
    sampleCursor(pointerScale, pointerOffset);
    bool active = mWindow != nullptr && mWindow->isActive();
    sampleKeysAndMouse(active);

    mSystem.poll();
    for (int i = 0; i < mJoystickNumber; ++i) {
        mJoysticks[i].update(active);
    }
}

void ManagerImpl::sampleCursor(float pointerScale, const Math::Vector2& pointerOffset)
{
    int x = 0;
    int y = 0;
    platform::Window* window = mWindow != nullptr ? platformWindow(mWindow->window()) : nullptr;
    platform::input::getCursorPosition(window != nullptr ? window->sdlWindow() : nullptr, &x, &y);
    Math::Vector2 v(static_cast<float>(x), static_cast<float>(y));
    // The offset is in unscaled pixels: 90 with offset 11 and scale 0.5 gives 50.5, which rounds
    // to 51 below.
    v += pointerOffset;
    v *= pointerScale;
    int cursorX = static_cast<int>(v.x + 0.5f);
    int cursorY = static_cast<int>(v.y + 0.5f);
    // Taken before the old cursor is overwritten. The first update measures from 0, 0.
    mMotionX = cursorX - mCursorX;
    mMotionY = cursorY - mCursorY;
    mCursorX = cursorX;
    mCursorY = cursorY;
}

void ManagerImpl::sampleKeysAndMouse(bool active)
{
    std::uint8_t* keys = mKeys[mBufferIndex];
    std::uint8_t* mouseButtons = mMouseButtons[mBufferIndex];
    std::uint8_t state[platform::input::kVirtualKeyCount];
    static_assert(platform::input::kVirtualKeyCount == kKeyNumber);
    // Read while inactive too: each read also holds the presses made since
    // the one before, which must not be seen later.
    mKeyboard.getState(state);
    const int buttonKeys[kMouseButtonNumber] = {platform::input::vk::lButton, platform::input::vk::rButton,
                                                platform::input::vk::mButton};
    std::uint8_t buttons[kMouseButtonNumber];
    mMouse.acquire(active);
    for (int i = 0; i < kMouseButtonNumber; ++i) {
        std::uint16_t async = mMouse.getAsyncKeyState(buttonKeys[i]);
        // Held means one of the top four bits is set: 0x8000 gives 1, 0x0001 gives 0.
        buttons[i] = async > 0x0FFF ? 1 : 0;
    }
    if (!active) {
        std::memset(keys, 0, kKeyNumber);
        std::memset(mouseButtons, 0, kMouseButtonNumber);
        mWheel = 0;
        return;
    }

    for (int k = 0; k < kKeyNumber; ++k) {
        // Bit 7 alone says held: 0x80 gives 1, 0x01 gives 0.
        keys[k] = (state[k] >> 7) & 1;
    }
    std::memcpy(mouseButtons, buttons, kMouseButtonNumber);
    // A null window cannot get here, as it makes active false in update.
    mWheel = mWindow->mouseWheel();
}

} // namespace Input
} // namespace Tarvik
