/*
 * Drives the logical buttons through the input manager, from fed key events and from an SDL
 * virtual joystick, and checks what the queries answer after a step. Both fixtures prepare in the
 * same order: pad option and button defaults, then the manager and one sample, and then the
 * buttons are created. From there a test changes a device, calls step, which samples the manager
 * before updating the buttons, and reads the result. Manager, buttons and configuration outlive a
 * single test, so TearDown destroys the manager and puts the pad option back to 1.
 */
#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/text/String.h"

#include "Tarvik/Input/Manager.h"

#include "KeyFeed.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using Tarvik::Input::Manager;

// The window's focus never arrives without a screen; the input manager is told
// the window is active.
class ActiveWindow : public Tarvik::Input::WindowLink {
public:
    bool isActive() override { return true; }
    int mouseWheel() override { return 0; }
    Tarvik::WindowHandle window() override { return nullptr; }
};

// Scripted steps: keys pushed as the system's keyboard would, then one engine
// sample and one step of the buttons, as a frame does.
class ButtonsTest : public testing::Test {
protected:
    void SetUp() override
    {
        Configuration::instance().pad.setValue(1);
        Buttons::setDefaults();
        Manager::create(&window);
        // The sample has to come before Buttons::create: a joystick is enabled by the manager's
        // first sample, and one that is not enabled at creation is left unread from then on.
        step();
        Buttons::create();
    }
    void TearDown() override
    {
        Manager::destroy();
        Configuration::instance().pad.setValue(1);
    }

    static void press(int key) { feedKey(key, true); }
    static void release(int key) { feedKey(key, false); }
    static void step()
    {
        // Sampling comes first, since the buttons are worked out from the state the manager has
        // just taken; the other way round they would lag one frame behind.
        Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f));
        Buttons::update();
    }

    // The manager is given this object's address, so it has to outlive the manager; TearDown
    // destroys the manager before the fixture's members go.
    ActiveWindow window;
};

TEST_F(ButtonsTest, CountersTriggerAndTheCountAfterRelease)
{
    press('X');
    struct Expected {
        bool on, triggered;
        int32_t count;
    };
    std::vector<Expected> seen;
    for (int i = 0; i < 3; ++i) {
        step();
        seen.push_back({Buttons::isOn(Buttons::kDecide), Buttons::isTriggered(Buttons::kDecide),
                        Buttons::count(Buttons::kDecide)});
    }
    release('X');
    for (int i = 0; i < 2; ++i) {
        step();
        seen.push_back({Buttons::isOn(Buttons::kDecide), Buttons::isTriggered(Buttons::kDecide),
                        Buttons::count(Buttons::kDecide)});
    }
    // While held, the count is the number of steps since the press, with the trigger at 1; after
    // the release it runs downwards from -1.
    const Expected expected[] = {
        {true, true, 1}, {true, false, 2}, {true, false, 3}, {false, false, -1}, {false, false, -2}};
    // Fatal on purpose: the loop below indexes the five expected rows by the size of seen.
    ASSERT_EQ(seen.size(), 5u);
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].on, expected[i].on) << i;
        EXPECT_EQ(seen[i].triggered, expected[i].triggered) << i;
        EXPECT_EQ(seen[i].count, expected[i].count) << i;
    }

    // A new press starts again from 1.
    press('X');
    step();
    EXPECT_TRUE(Buttons::isTriggered(Buttons::kDecide));
    EXPECT_EQ(Buttons::count(Buttons::kDecide), 1);
}

// Presses arrive at any time; a frame takes those that came since the frame
// before, then samples the devices and steps the buttons. Whatever the
// press's length, where it falls in the frame and the frame rate, the
// triggered button (read as pressed) triggers once, and the held one (read
// as held, as the game root reads quit) is on in one unbroken run: one frame
// for a press between two frames, else every frame that began while the
// press lasted. `press(true)` begins the press, `press(false)` ends it.
void expectEveryPressSeenOnce(const std::function<void(bool)>& press, void (*step)(), int32_t triggered,
                              int32_t held)
{
    // Frames of 50 ms and about 16.7 ms: the 5 ms press is shorter than either and can fall wholly
    // between two frames, while the 150 ms one spans several at both rates.
    for (const int perSecond : {20, 60}) {
        const double frameMs = 1000.0 / perSecond;
        for (const int pressMs : {5, 30, 70, 150}) {
            for (int phase = 0; phase < 4; ++phase) {
                // Three idle frames come first, and the extra millisecond keeps the press off a
                // frame boundary. At 20 fps the four phases start at 151, 163.5, 176 and 188.5 ms,
                // so each is first seen by frame 4, at 200 ms.
                const double down = 3 * frameMs + 1 + phase * frameMs / 4;
                const double up = down + pressMs;
                int triggers = 0;
                int runs = 0;
                int onFrames = 0;
                int framesDown = 0;
                bool wasOn = false;
                bool pressed = false;
                bool released = false;
                // Runs on for some frames after the release, so that a second trigger or a button
                // that stays on too long is still counted.
                for (int frame = 1; frame * frameMs < up + 4 * frameMs; ++frame) {
                    const double now = frame * frameMs;
                    if (!pressed && down <= now) {
                        press(true);
                        pressed = true;
                    }
                    // Not an else: a short press begins and ends before the same frame. At 20 fps
                    // and phase 0, 5 ms lasts from 151 to 156 ms, so frame 4 feeds both changes,
                    // press before release, ahead of a single step.
                    if (!released && up <= now) {
                        press(false);
                        released = true;
                    }
                    framesDown += pressed && !released ? 1 : 0;
                    step();
                    const bool on = Buttons::isOn(held);
                    triggers += Buttons::isTriggered(triggered) ? 1 : 0;
                    // Counts changes from off to on, so a press that drops out for a frame and
                    // comes back gives 2 instead of 1.
                    runs += on && !wasOn ? 1 : 0;
                    onFrames += on ? 1 : 0;
                    wasOn = on;
                }
                const std::string what = std::to_string(pressMs) + " ms at " + std::to_string(perSecond) +
                                         " fps, phase " + std::to_string(phase);
                EXPECT_EQ(triggers, 1) << what;
                EXPECT_EQ(runs, 1) << what;
                // A press between two frames leaves framesDown at 0 but must still show for one
                // frame. For 150 ms at 20 fps and phase 0, the frames at 200, 250 and 300 ms see
                // it down, giving 3.
                EXPECT_EQ(onFrames, std::max(framesDown, 1)) << what;
            }
        }
    }
}

TEST_F(ButtonsTest, AKeyPressIsSeenOnceWhateverItsLengthAndTheFrameRate)
{
    // Both keys go down and up together because the trigger is read from kDecide and the held
    // state from kQuit.
    expectEveryPressSeenOnce(
        [](bool down) {
            feedKey('X', down);
            feedKey(Key::kEscape, down);
        },
        step, Buttons::kDecide, Buttons::kQuit);
}

TEST_F(ButtonsTest, EveryDefaultKeyDrivesItsButton)
{
    // Indexed by button number, so the order must follow the button constants: the directions are
    // 0 to 3 and the function keys 15 to 23.
    const int keys[Buttons::kCount] = {
        Key::kUp,    Key::kRight, Key::kDown, Key::kLeft, 'C',  'X',  'Z',      'A',
        Key::kControl, ' ', 'Q',    'W',    'S',  'D',  Key::kEscape, Key::kF1,
        Key::kF1 + 1,    Key::kF1 + 2,    Key::kF1 + 3,   Key::kF1 + 4,   Key::kF1 + 5, Key::kF1 + 6, Key::kF1 + 7,     Key::kF1 + 8,
    };
    for (int32_t b = 0; b < Buttons::kCount; ++b) {
        press(keys[b]);
        step();
        for (int32_t other = 0; other < Buttons::kCount; ++other) {
            EXPECT_EQ(Buttons::isOn(other), other == b) << "key of " << b << ", button " << other;
        }
        // The key must be up again before the next one goes down; two opposite directions held
        // together would suppress each other and spoil the comparison.
        release(keys[b]);
        step();
    }
}

TEST_F(ButtonsTest, TheLaterOfOppositeDirectionsWins)
{
    press(Key::kUp);
    for (int i = 0; i < 3; ++i) {
        step();
    }
    press(Key::kDown);
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kUp));
    // A suppressed direction reports 0, which is neither a held count nor the negative count of a
    // release.
    EXPECT_EQ(Buttons::count(Buttons::kUp), 0);
    EXPECT_TRUE(Buttons::isOn(Buttons::kDown));
    EXPECT_TRUE(Buttons::isTriggered(Buttons::kDown));
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kUp));
    EXPECT_EQ(Buttons::latestDirection(), Buttons::kDown);

    // Up comes back still counting from its own press.
    release(Key::kDown);
    step();
    EXPECT_TRUE(Buttons::isOn(Buttons::kUp));
    // Its count ran on while suppressed: 3 steps alone, 2 under Down and this one make 6. As that
    // is not 1, its return is no new trigger.
    EXPECT_EQ(Buttons::count(Buttons::kUp), 6);
    EXPECT_FALSE(Buttons::isTriggered(Buttons::kUp));
}

TEST_F(ButtonsTest, OppositeDirectionsPressedInTheSameStepGiveNeither)
{
    press(Key::kLeft);
    press(Key::kRight);
    press(Key::kUp);
    // Left and Right first appear in the same sample, so neither is the later one and both are
    // dropped. Up belongs to the other axis and is untouched.
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kLeft));
    EXPECT_FALSE(Buttons::isOn(Buttons::kRight));
    EXPECT_TRUE(Buttons::isOn(Buttons::kUp));
    EXPECT_EQ(Buttons::latestDirection(), Buttons::kUp);
}

TEST_F(ButtonsTest, RepeatStepsForPeriodFour)
{
    press(Key::kDown);
    std::vector<int32_t> repeated;
    for (int32_t held = 1; held <= 45; ++held) {
        step();
        if (Buttons::isRepeated(Buttons::kDown, 4)) {
            repeated.push_back(held);
        }
    }
    // The press itself counts, then nothing until step 32, and from there every fourth step. The
    // loop ends at 45, which is off that rhythm, so the next check can hold only because of its
    // period of 0.
    EXPECT_EQ(repeated, (std::vector<int32_t>{1, 32, 36, 40, 44}));
    // No division by a period below 1: it repeats every step.
    EXPECT_TRUE(Buttons::isRepeated(Buttons::kDown, 0));
    release(Key::kDown);
    step();
    EXPECT_FALSE(Buttons::isRepeated(Buttons::kDown, 4));
}

TEST_F(ButtonsTest, LatestDirectionIgnoresADirectionHeldFor1024Steps)
{
    EXPECT_EQ(Buttons::latestDirection(), -1);
    press(Key::kLeft);
    // At a count of 1023 the direction still qualifies; the single step after the first check
    // brings it to 1024, where it is passed over although the button stays on.
    for (int i = 0; i < 1023; ++i) {
        step();
    }
    EXPECT_EQ(Buttons::latestDirection(), Buttons::kLeft);
    step();
    EXPECT_EQ(Buttons::latestDirection(), -1);
    EXPECT_TRUE(Buttons::isOn(Buttons::kLeft));

    press(Key::kUp);
    step();
    EXPECT_EQ(Buttons::latestDirection(), Buttons::kUp);
}

TEST_F(ButtonsTest, ClearActionButtonsKeepsTheDirections)
{
    press(Key::kUp);
    press('X');
    step();
    // Takes effect at once, without a step: the count drops to 0 although the key is down. The
    // next sample still finds the key held and counts from 1, which is why it triggers again.
    Buttons::clearActionButtons();
    EXPECT_FALSE(Buttons::isOn(Buttons::kDecide));
    EXPECT_EQ(Buttons::count(Buttons::kDecide), 0);
    EXPECT_TRUE(Buttons::isOn(Buttons::kUp));
    EXPECT_EQ(Buttons::count(Buttons::kUp), 1);
    // The key still held starts a fresh press.
    step();
    EXPECT_TRUE(Buttons::isTriggered(Buttons::kDecide));
}

TEST_F(ButtonsTest, KeyNames)
{
    struct Case {
        int32_t button;
        const char* name;
    } cases[] = {{9, "space"}, {8, "control"}, {4, "c"}, {11, "w"}, {0, ""}, {14, ""}, {23, ""}};
    // One String serves all the cases, so a button without a name has to clear the text left by
    // the case before it, as button 0 does after "w".
    String name;
    for (const Case& c : cases) {
        Buttons::keyName(name, c.button);
        EXPECT_STREQ(name.text(), c.name) << c.button;
    }
}

TEST_F(ButtonsTest, DefaultJoystickMap)
{
    // Values 128 to 131 are the directions up, down, left and right, an order unlike that of the
    // buttons, hence 131 in second place. Buttons 4 to 13 take pad buttons 0 to 9, and -1 means
    // none.
    const int32_t expected[Buttons::kCount] = {128, 131, 129, 130, 0,  1,  2,  3,  4,  5,  6,  7,
                                               8,   9,   -1,  -1,  -1, -1, -1, -1, -1, -1, -1, -1};
    for (int32_t b = 0; b < Buttons::kCount; ++b) {
        EXPECT_EQ(Buttons::joystickButton(b), expected[b]) << b;
    }
    EXPECT_EQ(Buttons::joystickCount(), Manager::instance().joystickNumber());
}

// A virtual pad attached before the input manager is made, as devices are
// found only then.
class ButtonsJoystickTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        // The tests expect exactly one joystick, at index 0, which a real device would upset.
        if (SDL_NumJoysticks() != 0) {
            GTEST_SKIP() << "a real device is attached";
        }
        // Two axes, twelve buttons and one hat; the rebinding test needs button 11, the last of
        // them.
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 12, 1);
        ASSERT_GE(index, 0) << SDL_GetError();
        driver = SDL_JoystickOpen(index);
        Configuration::instance().pad.setValue(1);
        Buttons::setDefaults();
        Manager::create(&window);
        // TearDown also runs after a skip or a failed assertion above, when there is no manager to
        // destroy yet.
        created = true;
        step();
    }
    void TearDown() override
    {
        if (created) {
            Manager::destroy();
        }
        if (driver) {
            SDL_JoystickClose(driver);
        }
        // Detaching renumbers the devices, so index 0 is taken each time until no virtual one
        // stands there.
        while (SDL_NumJoysticks() > 0 && SDL_JoystickIsVirtual(0)) {
            SDL_JoystickDetachVirtual(0);
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        Configuration::instance().pad.setValue(1);
    }

    static void step()
    {
        Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f));
        Buttons::update();
    }

    ActiveWindow window;
    SDL_Joystick* driver = nullptr;
    bool created = false;
};

TEST_F(ButtonsJoystickTest, ButtonsHatAndStickDriveTheLogicalButtons)
{
    Buttons::create();
    EXPECT_EQ(Buttons::joystickCount(), 1);
    SDL_JoystickSetVirtualButton(driver, 1, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_UP);
    SDL_JoystickSetVirtualAxis(driver, 0, -32768);
    step();
    EXPECT_TRUE(Buttons::isOn(Buttons::kDecide));
    EXPECT_TRUE(Buttons::isOn(Buttons::kUp));
    EXPECT_TRUE(Buttons::isOn(Buttons::kLeft));
    EXPECT_FALSE(Buttons::isOn(Buttons::kRight));
    // Gives the number of the pressed pad button; the hat and the stick, both pushed here, do not
    // hide it.
    EXPECT_EQ(Buttons::firstJoystickButton(), 1);

    // The stick's dead zone: a quarter of the travel either side of the centre.
    SDL_JoystickSetVirtualButton(driver, 1, SDL_RELEASED);
    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_CENTERED);
    // This is -16384, a quarter of the 65536 values away from the centre and exactly on the edge,
    // which still counts as centred.
    SDL_JoystickSetVirtualAxis(driver, 0, 0x4000 - 32768);
    SDL_JoystickSetVirtualAxis(driver, 1, 32767);
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kLeft));
    EXPECT_TRUE(Buttons::isOn(Buttons::kDown));
    // The stick is still pushed down, so a direction is not reported as a pad button.
    EXPECT_EQ(Buttons::firstJoystickButton(), -1);

    // A rebound button follows the new joystick button only.
    Buttons::setJoystickButton(Buttons::kDecide, 11);
    SDL_JoystickSetVirtualButton(driver, 1, SDL_PRESSED);
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kDecide));
    // Button 1 stays pressed from the step before, so what turns kDecide on is button 11 alone.
    SDL_JoystickSetVirtualButton(driver, 11, SDL_PRESSED);
    step();
    EXPECT_TRUE(Buttons::isOn(Buttons::kDecide));
}

// A pad's button and hat as the keyboard's keys: the driver reports each
// change when SDL next updates the device, at any time between two frames.
TEST_F(ButtonsJoystickTest, APadPressIsSeenOnceWhateverItsLengthAndTheFrameRate)
{
    Buttons::create();
    // The lambda below presses pad button 1 directly, so the test means nothing unless kDecide is
    // mapped to it.
    ASSERT_EQ(Buttons::joystickButton(Buttons::kDecide), 1);
    for (const bool hat : {false, true}) {
        SCOPED_TRACE(hat ? "the hat" : "a button");
        expectEveryPressSeenOnce(
            [this, hat](bool down) {
                if (hat) {
                    SDL_JoystickSetVirtualHat(driver, 0, down ? SDL_HAT_UP : SDL_HAT_CENTERED);
                } else {
                    SDL_JoystickSetVirtualButton(driver, 1, down ? SDL_PRESSED : SDL_RELEASED);
                }
                // Updating after each change hands press and release to SDL as two events. Without
                // it, a release set before the next frame would overwrite the press, and a short
                // press would never be reported.
                SDL_JoystickUpdate();
            },
            step, hat ? Buttons::kUp : Buttons::kDecide, hat ? Buttons::kUp : Buttons::kDecide);
    }
}

TEST_F(ButtonsJoystickTest, WithThePadOptionOffTheJoystickIsIgnored)
{
    Buttons::create();
    // Switched off after the buttons were created, so the option has to be honoured at each step
    // and not just at creation.
    Configuration::instance().pad.setValue(0);
    SDL_JoystickSetVirtualButton(driver, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualHat(driver, 0, SDL_HAT_RIGHT);
    SDL_JoystickSetVirtualAxis(driver, 1, -32768);
    step();
    for (int32_t b = 0; b < Buttons::kCount; ++b) {
        EXPECT_FALSE(Buttons::isOn(b)) << b;
    }
    EXPECT_EQ(Buttons::firstJoystickButton(), -1);
}

TEST_F(ButtonsJoystickTest, AJoystickThatDidNotAnswerAtCreationIsNeverRead)
{
    // No sample has reached the new manager yet, so joystick 0 is not enabled.
    Manager::destroy();
    // No step follows, unlike in SetUp, so Buttons::create meets a joystick that is counted but
    // not enabled. The created flag is still true, and TearDown destroys this manager in place of
    // the first.
    Manager::create(&window);
    Buttons::create();
    EXPECT_EQ(Buttons::joystickCount(), 1);
    SDL_JoystickSetVirtualButton(driver, 0, SDL_PRESSED);
    // This sample reaches the joystick with button 0 down, yet kSkip, which is mapped to it, stays
    // off: what was found at creation decides.
    step();
    EXPECT_FALSE(Buttons::isOn(Buttons::kSkip));
    EXPECT_EQ(Buttons::firstJoystickButton(), -1);
}

} // namespace
