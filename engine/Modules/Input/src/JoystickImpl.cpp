/*
 * Samples one joystick per update into plain button and axis arrays. update flips between two
 * button buffers, acquires the device and reads its state, then either copies that state or, when
 * the read fails, shows everything released and the stick disabled.
 */
#include "JoystickImpl.h"

#include "HatButtons.h"
#include "ResultCodes.h"
#include "Tarvik/Base/Assert.h"

#include <cstring>

namespace Tarvik {
namespace Input {

// The copy loops in update rely on both sizes: the device's axes fill mAnalogs exactly, and the
// hat's flags begin right after the last device button.
static_assert(platform::input::JoystickState::kAxisCount == Joystick::Impl::kAnalogNumber);
static_assert(platform::input::JoystickState::kButtonCount == Joystick::kHatUp);

void Joystick::Impl::create(int deviceIndex)
{
    HRESULT hr = mDevice.open(deviceIndex);
    ASSERT(SUCCEEDED( hr ));
    std::memset(mButtons, 0, sizeof(mButtons));
    std::memset(mAnalogs, 0, sizeof(mAnalogs));
}

void Joystick::Impl::destroy()
{
    mDevice.unacquire();
    mDevice.close();
}

void Joystick::Impl::update(bool windowActive)
{
    mBufferIndex ^= 1;
    std::uint8_t* buttons = mButtons[mBufferIndex];

    // Every other failure (the window in the background, the device gone)
    // shows in the read below, and the next update tries again.
    HRESULT hr = mDevice.acquire(windowActive);
    ASSERT(hr != DIERR_INVALIDPARAM && "Keyboard::Impl::update() : DI_INVALIDPARAM");
    ASSERT(hr != DIERR_NOTINITIALIZED && "Keyboard::Impl::update() : DI_NOTINITIALIZED");

    platform::input::JoystickState state;
    hr = mDevice.getState(&state);
    if (!SUCCEEDED(hr)) {
        // After the flip this buffer still holds the buttons of two updates ago, so it has to be
        // cleared.
        std::memset(buttons, 0, kButtonNumber);
        std::memset(mAnalogs, 0, sizeof(mAnalogs));
        mEnabled = false;
        return;
    }
    for (int i = 0; i < platform::input::JoystickState::kButtonCount; ++i) {
        buttons[i] = state.buttons[i] != 0 ? 1 : 0;
    }
    for (int i = 0; i < kAnalogNumber; ++i) {
        mAnalogs[i] = state.axes[i];
    }
    setHatButtons(state.povs[0], buttons + kHatUp);
    mEnabled = true;
}

} // namespace Input
} // namespace Tarvik
