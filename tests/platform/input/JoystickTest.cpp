/*
 * Drives the joystick layer with SDL virtual devices, so that no hardware is needed. A test
 * attaches a VirtualDevice, opens a Joystick on its index, acquires it, sets inputs through the
 * device's own SDL handle and polls the System before reading the state. The cases cover device
 * types, the rules of acquisition, the conversion of axes, buttons and hats, and a device that
 * goes away and comes back.
 */
#include "platform/input/Joystick.h"
#include "platform/input/System.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::input::Joystick;
using platform::input::JoystickState;
using platform::input::Result;
using platform::input::System;
namespace deviceType = platform::input::deviceType;

// A virtual device attached for one test, with a handle of its own to drive it.
class VirtualDevice {
public:
    VirtualDevice(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        // SDL returns a negative index on failure, which detach() and driver() then take as no
        // device.
        mIndex = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
    }
    ~VirtualDevice() { detach(); }

    // The handle is closed before the device goes. Clearing both members lets a test detach early
    // and the destructor call this again without harm.
    void detach()
    {
        if (mDriver != nullptr) {
            SDL_JoystickClose(mDriver);
            mDriver = nullptr;
        }
        if (mIndex >= 0) {
            // A later attachment takes the first free index, so search by the
            // virtual devices still present rather than trusting mIndex.
            for (int i = SDL_NumJoysticks() - 1; i >= 0; --i) {
                // The search takes the virtual device with the highest index, which is this one as
                // long as a test keeps just one attached.
                if (SDL_JoystickIsVirtual(i)) {
                    SDL_JoystickDetachVirtual(i);
                    break;
                }
            }
            mIndex = -1;
        }
    }

    int index() const { return mIndex; }
    // Opened on first use: a device someone holds open is not taken when an
    // unplugged joystick looks for its way back.
    SDL_Joystick* driver()
    {
        if (mDriver == nullptr && mIndex >= 0) {
            mDriver = SDL_JoystickOpen(mIndex);
        }
        return mDriver;
    }

private:
    int mIndex = -1;
    SDL_Joystick* mDriver = nullptr;
};

// Sets up the input system around each test. Devices and joysticks are locals of the test body, so
// they are destroyed before TearDown takes the system down.
class JoystickTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(system.create(), Result::ok);
        // The tests count devices and expect a single one, so a real pad would upset them.
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "a real device is attached";
        }
    }
    void TearDown() override { system.destroy(); }

    System system;
};

// Game controllers (nearly every pad SDL knows) and unknown devices are the
// joysticks the engine takes; wheels, flight sticks and the like keep their
// own types.
TEST_F(JoystickTest, PadsAreJoysticksAndOtherDevicesKeepTheirTypes)
{
    struct Case {
        SDL_JoystickType type;
        int expected;
    };
    const Case cases[] = {
        {SDL_JOYSTICK_TYPE_GAMECONTROLLER, deviceType::joystick}, {SDL_JOYSTICK_TYPE_UNKNOWN, deviceType::joystick},
        {SDL_JOYSTICK_TYPE_ARCADE_PAD, deviceType::joystick},     {SDL_JOYSTICK_TYPE_ARCADE_STICK, deviceType::joystick},
        {SDL_JOYSTICK_TYPE_WHEEL, deviceType::driving},           {SDL_JOYSTICK_TYPE_FLIGHT_STICK, deviceType::flight},
        {SDL_JOYSTICK_TYPE_THROTTLE, deviceType::flight},         {SDL_JOYSTICK_TYPE_GUITAR, deviceType::supplemental},
    };
    for (const Case& c : cases) {
        // The device lives for one pass of the loop and is detached before the next is attached,
        // which keeps the count at 1.
        VirtualDevice device(c.type, 2, 4, 1);
        ASSERT_GE(device.index(), 0) << SDL_GetError();
        // Starting from -1 exposes a call that reports ok without writing the count.
        int count = -1;
        ASSERT_EQ(system.getDeviceCount(&count), Result::ok);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(system.getDeviceType(device.index()), c.expected) << c.type;
    }
    // With the last device detached, index 0 names nothing and its type reads 0.
    EXPECT_EQ(system.getDeviceType(0), 0);
}

TEST_F(JoystickTest, ReadsOnlyWhileAcquiredInTheForeground)
{
    VirtualDevice device(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    Joystick joystick;
    JoystickState state;
    // The order matters: acquiring before open is an error of its own, and index 5 is out of range
    // with one device attached.
    EXPECT_EQ(joystick.acquire(true), Result::notInitialized);
    EXPECT_EQ(joystick.open(5), Result::invalidParam);
    ASSERT_EQ(joystick.open(device.index()), Result::ok);

    EXPECT_EQ(joystick.getState(&state), Result::notAcquired);
    // The argument tells whether the program is in the foreground. A refusal here must leave the
    // joystick unacquired, as the next read checks.
    EXPECT_EQ(joystick.acquire(false), Result::otherAppHasPriority);
    EXPECT_EQ(joystick.getState(&state), Result::notAcquired);
    EXPECT_EQ(joystick.acquire(true), Result::ok);
    EXPECT_EQ(joystick.getState(&state), Result::ok);
    // Losing the foreground drops the acquisition.
    EXPECT_EQ(joystick.acquire(false), Result::otherAppHasPriority);
    EXPECT_EQ(joystick.getState(&state), Result::notAcquired);
}

TEST_F(JoystickTest, StateCarriesButtonsAxesAndHatInDirectInputTerms)
{
    // The device has more inputs than the checks read. Axis 8 and button 129 are driven too, and
    // must not disturb the slots checked below.
    VirtualDevice device(SDL_JOYSTICK_TYPE_UNKNOWN, 9, 130, 2);
    Joystick joystick;
    ASSERT_EQ(joystick.open(device.index()), Result::ok);
    ASSERT_EQ(joystick.acquire(true), Result::ok);

    SDL_Joystick* driver = device.driver();
    SDL_JoystickSetVirtualButton(driver, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(driver, 127, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(driver, 129, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(driver, 0, -32768);
    SDL_JoystickSetVirtualAxis(driver, 1, 32767);
    SDL_JoystickSetVirtualAxis(driver, 7, 100);
    SDL_JoystickSetVirtualAxis(driver, 8, 5000);
    SDL_JoystickSetVirtualHat(driver, 1, SDL_HAT_DOWN);
    // The values set above reach the joystick through this poll; a read without it could still see
    // the old state.
    system.poll();

    JoystickState state;
    ASSERT_EQ(joystick.getState(&state), Result::ok);
    EXPECT_EQ(state.buttons[0], 0x80);
    EXPECT_EQ(state.buttons[1], 0);
    EXPECT_EQ(state.buttons[127], 0x80);
    // Signed SDL axes are shifted by 32768 into 0..65535: -32768 gives 0, 32767 gives 65535, an
    // axis at rest 32768, and 100 gives 32868.
    EXPECT_EQ(state.axes[0], 0);
    EXPECT_EQ(state.axes[1], 65535);
    EXPECT_EQ(state.axes[2], 32768);
    EXPECT_EQ(state.axes[7], 32868);
    EXPECT_EQ(state.povs[0], JoystickState::kPovCentred);
    // Hats are angles in hundredths of a degree, clockwise from up, so down is 18000. The device
    // has two hats, so the third slot reads centred.
    EXPECT_EQ(state.povs[1], 18000u);
    EXPECT_EQ(state.povs[2], JoystickState::kPovCentred);

    const struct {
        Uint8 hat;
        std::uint32_t pov;
    } hats[] = {
        {SDL_HAT_UP, 0},
        {SDL_HAT_RIGHTUP, 4500},
        {SDL_HAT_RIGHT, 9000},
        {SDL_HAT_RIGHTDOWN, 13500},
        {SDL_HAT_DOWN, 18000},
        {SDL_HAT_LEFTDOWN, 22500},
        {SDL_HAT_LEFT, 27000},
        {SDL_HAT_LEFTUP, 31500},
        {SDL_HAT_CENTERED, JoystickState::kPovCentred},
    };
    // Each direction is 4500 further round than the one before: right and down together is three
    // steps, 13500. Centred has a value of its own because 0 already means up.
    for (const auto& h : hats) {
        SDL_JoystickSetVirtualHat(driver, 0, h.hat);
        system.poll();
        ASSERT_EQ(joystick.getState(&state), Result::ok);
        EXPECT_EQ(state.povs[0], h.pov) << int(h.hat);
    }
}

TEST_F(JoystickTest, MissingAxesReadZero)
{
    VirtualDevice device(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 1, 0);
    Joystick joystick;
    ASSERT_EQ(joystick.open(device.index()), Result::ok);
    ASSERT_EQ(joystick.acquire(true), Result::ok);
    system.poll();
    JoystickState state;
    ASSERT_EQ(joystick.getState(&state), Result::ok);
    // An axis that exists rests at 32768, while one the device lacks reads 0, so the two can be
    // told apart.
    EXPECT_EQ(state.axes[0], 32768);
    for (int i = 2; i < JoystickState::kAxisCount; ++i) {
        EXPECT_EQ(state.axes[i], 0) << i;
    }
    EXPECT_EQ(state.povs[0], JoystickState::kPovCentred);
    EXPECT_EQ(state.buttons[1], 0);
}

TEST_F(JoystickTest, AnUnpluggedDeviceIsLostAndFoundAgainWhenItReturns)
{
    Joystick joystick;
    {
        // The inner scope ends the device while the joystick stays open and acquired, which is how
        // unplugging looks to it.
        VirtualDevice device(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
        ASSERT_EQ(joystick.open(device.index()), Result::ok);
        ASSERT_EQ(joystick.acquire(true), Result::ok);
    }
    system.poll();
    JoystickState state;
    // The read reports the loss first; trying to acquire then says that no device is there.
    EXPECT_EQ(joystick.getState(&state), Result::inputLost);
    EXPECT_EQ(joystick.acquire(true), Result::unplugged);

    VirtualDevice again(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    system.poll();
    // The joystick is not opened again: acquire finds the returned device. It must come before
    // again.driver(), whose open handle would keep the device from being taken.
    ASSERT_EQ(joystick.acquire(true), Result::ok);
    SDL_JoystickSetVirtualButton(again.driver(), 3, SDL_PRESSED);
    system.poll();
    ASSERT_EQ(joystick.getState(&state), Result::ok);
    EXPECT_EQ(state.buttons[3], 0x80);
}

} // namespace
