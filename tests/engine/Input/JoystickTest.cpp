/*
 * Checks what the input manager reports for joysticks, using SDL virtual devices in place of
 * hardware. A test attaches its devices, calls create(), changes their state through the driver
 * handles, then calls update() before it reads a Joystick. The fake window's active flag decides
 * whether the manager reports that state or everything released. Several tests also call
 * SDL_JoystickUpdate themselves, to place presses and releases between two manager updates.
 */
#include "FakeWindow.h"
#include "Tarvik/Input/Manager.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tarvik::Input::Joystick;
using Tarvik::Input::Manager;

// Virtual devices attached before the manager is created, as joysticks are
// found only then, and a driving handle for each.
class JoystickTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // A real device would take an index and change the counts that the tests expect.
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "a real device is attached";
        }
    }
    void TearDown() override
    {
        // googletest runs TearDown even after a skipped or failed SetUp, when there is no manager
        // to destroy.
        if (created) {
            Manager::destroy();
        }
        for (SDL_Joystick* driver : drivers) {
            SDL_JoystickClose(driver);
        }
        // Detaching a device moves the later ones down, so index 0 is taken until no virtual
        // device is left there. The driver handles are closed before this.
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) {
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    }

    // The fixture keeps the returned handle and closes it in TearDown; a test that closes it
    // earlier must also take it out of drivers.
    SDL_Joystick* attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        SDL_Joystick* driver = SDL_JoystickOpen(index);
        drivers.push_back(driver);
        return driver;
    }

    void create()
    {
        Manager::create(&window);
        created = true;
    }

    static void update() { Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f)); }

    FakeWindow window;
    std::vector<SDL_Joystick*> drivers;
    bool created = false;
};

TEST_F(JoystickTest, NoJoystickGivesCountZero)
{
    create();
    EXPECT_EQ(Manager::instance().joystickNumber(), 0);
    update();
}

// A player's pad is nearly always a game controller to SDL; it is used like
// a plain joystick, while a wheel is not used at all.
TEST_F(JoystickTest, PadsAndPlainJoysticksAreUsedOtherDevicesAreNot)
{
    // The wheel is attached first, so the numbers 0 and 1 expected below for stick and pad show
    // that a skipped device leaves no gap in the manager's numbering.
    attach(SDL_JOYSTICK_TYPE_WHEEL, 2, 4, 0);
    SDL_Joystick* stick = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_Joystick* pad = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    create();
    ASSERT_EQ(Manager::instance().joystickNumber(), 2);

    SDL_JoystickSetVirtualButton(stick, 2, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(pad, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_LEFT);
    update();
    Joystick first = Manager::instance().joystick(0);
    Joystick second = Manager::instance().joystick(1);
    EXPECT_TRUE(first.isEnabled());
    EXPECT_TRUE(first.isOn(2));
    EXPECT_FALSE(first.isOn(0));
    EXPECT_TRUE(second.isEnabled());
    EXPECT_TRUE(second.isOn(0));
    EXPECT_TRUE(second.isOn(130)) << "the pad's hat pushed left";
    EXPECT_FALSE(second.isOn(2));
}

TEST_F(JoystickTest, AVirtualJoystickDrivesButtonsHatAndAxes)
{
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 8, 128, 1);
    create();
    ASSERT_EQ(Manager::instance().joystickNumber(), 1);
    // Taken once, before any update, this object must still follow each later update: it reads
    // disabled now and enabled after the first one.
    Joystick joystick = Manager::instance().joystick(0);
    EXPECT_EQ(joystick.analogNumber(), 8);
    EXPECT_FALSE(joystick.isEnabled());

    SDL_JoystickSetVirtualButton(driver, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(driver, 127, SDL_PRESSED);
    // A diagonal is two directions at once, so both up and right must read on.
    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_RIGHTUP);
    const Sint16 axes[8] = {-32768, 32767, 0, -1, 1000, -1000, 12345, -12345};
    for (int i = 0; i < 8; ++i) {
        SDL_JoystickSetVirtualAxis(driver, i, axes[i]);
    }
    update();
    EXPECT_TRUE(joystick.isEnabled());
    EXPECT_TRUE(joystick.isOn(0));
    EXPECT_FALSE(joystick.isOn(1));
    EXPECT_TRUE(joystick.isOn(127));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatUp));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatDown));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatLeft));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatRight));
    for (int i = 0; i < 8; ++i) {
        // The signed SDL range is shifted to start at zero: -32768 reads 0, -1 reads 32767, 0
        // reads 32768 and 32767 reads 65535.
        EXPECT_EQ(joystick.analog(i), axes[i] + 32768) << i;
    }

    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualButton(driver, 0, SDL_RELEASED);
    update();
    EXPECT_FALSE(joystick.isOn(0));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatUp));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatRight));

    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_CENTERED);
    update();
    for (int b = Joystick::kHatUp; b <= Joystick::kHatRight; ++b) {
        EXPECT_FALSE(joystick.isOn(b)) << b;
    }
}

TEST_F(JoystickTest, PressesArriveWhileAWindowExistsWithoutTheSystemFocus)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    // By default SDL drops joystick presses while the program has a window but none with keyboard
    // focus. A hidden window brings about that state, which the other tests here, having no SDL
    // window, do not.
    SDL_Window* sdlWindow = SDL_CreateWindow("input", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    create();
    SDL_JoystickSetVirtualButton(driver, 3, SDL_PRESSED);
    update();
    EXPECT_TRUE(Manager::instance().joystick(0).isOn(3));
    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A press over between two updates, as a driver reports one: the button or
// the hat goes down and up again while SDL updates the device twice. The
// next update sees it, the one after does not; a press made while the window
// is inactive is never seen.
TEST_F(JoystickTest, APressBetweenTwoUpdatesIsSeenOnce)
{
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    create();
    Joystick joystick = Manager::instance().joystick(0);
    auto tapButton = [driver] {
        SDL_JoystickSetVirtualButton(driver, 2, SDL_PRESSED);
        // A virtual device's new state reaches SDL only in an update. Without this one the release
        // would overwrite the press and no press would ever be reported.
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualButton(driver, 2, SDL_RELEASED);
        SDL_JoystickUpdate();
    };
    auto tapHat = [driver] {
        SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_LEFTDOWN);
        SDL_JoystickUpdate();
        SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_CENTERED);
        SDL_JoystickUpdate();
    };
    update();
    tapButton();
    tapHat();
    update();
    // The button is already up again when the manager updates, so reading its current state alone
    // would miss the tap.
    EXPECT_TRUE(joystick.isOn(2));
    EXPECT_FALSE(joystick.isOn(1));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatLeft));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatDown));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatUp));
    update();
    EXPECT_FALSE(joystick.isOn(2));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatLeft));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatDown));

    window.active = false;
    tapButton();
    tapHat();
    // This update runs in the background after the taps; they must not be held over for the active
    // update that follows.
    update();
    window.active = true;
    update();
    EXPECT_FALSE(joystick.isOn(2));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatLeft));
}

// Presses the window's owner was not there for are not the game's: one made
// after the last read in the background is forgotten when the focus comes
// back. A button held across a read, let go and pressed again before the
// next, reads let go in that one and pressed in the one after, rather than
// as one hold.
TEST_F(JoystickTest, APressBeforeTheFocusReturnsIsForgottenAndATapOnAHeldButtonIsSeen)
{
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 4, 1);
    create();
    Joystick joystick = Manager::instance().joystick(0);
    auto set = [driver](Uint8 state) {
        SDL_JoystickSetVirtualButton(driver, 2, state);
        SDL_JoystickUpdate();
    };
    window.active = false;
    // Here the last background update comes before the tap, so the update that finds the window
    // active again is the first that could report it.
    update();
    set(SDL_PRESSED);
    set(SDL_RELEASED);
    window.active = true;
    update();
    EXPECT_FALSE(joystick.isOn(2)) << "pressed behind the window";

    set(SDL_PRESSED);
    std::string reads;
    for (int i = 0; i < 2; ++i) {
        update();
        reads += joystick.isOn(2) ? 'x' : '.';
    }
    set(SDL_RELEASED);
    set(SDL_PRESSED);
    set(SDL_RELEASED);
    for (int i = 0; i < 3; ++i) {
        update();
        reads += joystick.isOn(2) ? 'x' : '.';
    }
    // The first two reads see the button held. Release, press and release then fall between two
    // updates: the next read gives the release, the one after gives the second press although the
    // button is already up, and the last is released.
    EXPECT_EQ(reads, "xx.x.");
}

TEST_F(JoystickTest, NumbersOutsideTheRangesReadReleasedAndZero)
{
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 8, 128, 1);
    create();
    // With every button down and every axis at its maximum, a number that strayed onto a real
    // button or axis would show up as pressed or nonzero.
    for (int b = 0; b < 128; ++b) {
        SDL_JoystickSetVirtualButton(driver, b, SDL_PRESSED);
    }
    for (int i = 0; i < 8; ++i) {
        SDL_JoystickSetVirtualAxis(driver, i, 32767);
    }
    update();
    Joystick joystick = Manager::instance().joystick(0);
    for (int button : {-1, 132, 133, 1000, -100000}) {
        EXPECT_FALSE(joystick.isOn(button)) << button;
    }
    // Outside the range the answer is 0, which is the value of an axis pushed fully negative, not
    // the 32768 of a centred one.
    for (int axis : {-1, 8, 9, 1000}) {
        EXPECT_EQ(joystick.analog(axis), 0) << axis;
    }
}

TEST_F(JoystickTest, AJoystickIsDisabledWhileTheWindowIsInactiveOrItIsUnplugged)
{
    SDL_Joystick* driver = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 1);
    create();
    Joystick joystick = Manager::instance().joystick(0);
    SDL_JoystickSetVirtualButton(driver, 1, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_LEFT);
    SDL_JoystickSetVirtualAxis(driver, 0, 32767);

    window.active = false;
    update();
    EXPECT_FALSE(joystick.isEnabled());
    EXPECT_FALSE(joystick.isOn(1));
    EXPECT_FALSE(joystick.isOn(Joystick::kHatLeft));
    EXPECT_EQ(joystick.analog(0), 0);

    window.active = true;
    // Nothing was set again since the inactive update, so what is still held must come back by
    // itself, unlike a tap that ended in the background.
    update();
    EXPECT_TRUE(joystick.isEnabled());
    EXPECT_TRUE(joystick.isOn(1));
    EXPECT_TRUE(joystick.isOn(Joystick::kHatLeft));
    EXPECT_EQ(joystick.analog(0), 65535);

    SDL_JoystickClose(driver);
    // The handle is closed already; leaving it in the list would make TearDown close it a second
    // time.
    drivers.clear();
    SDL_JoystickDetachVirtual(0);
    update();
    EXPECT_FALSE(joystick.isEnabled());
    EXPECT_FALSE(joystick.isOn(1));
    EXPECT_EQ(joystick.analog(0), 0);
}

} // namespace
