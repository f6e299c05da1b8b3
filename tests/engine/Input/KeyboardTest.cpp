#include "FakeWindow.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Input/Manager.h"

#include "KeyEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

namespace {

using Tarvik::Input::Manager;
namespace Key = Tarvik::Input::Key;

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override { Manager::create(&window); }
    void TearDown() override
    {
        Manager::destroy();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void update() { Manager::instance().update(1.f, Tarvik::Math::Vector2(0.f, 0.f)); }
    static bool isOn(int code) { return Manager::instance().keyboard().isOn(code); }

    FakeWindow window;
};

struct KeyCase {
    SDL_Keycode sdl;
    int code;
};

const KeyCase kKeyCases[] = {
    {SDLK_a, 'A'},
    {SDLK_a, 'a'},
    {SDLK_z, 'z'},
    {SDLK_m, 'M'},
    {SDLK_0, '0'},
    {SDLK_9, '9'},
    {SDLK_SPACE, ' '},
    {SDLK_EQUALS, '+'},
    {SDLK_COMMA, ','},
    {SDLK_MINUS, '-'},
    {SDLK_PERIOD, '.'},
    {SDLK_RETURN, Key::kReturn},
    {SDLK_KP_ENTER, Key::kReturn},
    {SDLK_TAB, Key::kTab},
    {SDLK_ESCAPE, Key::kEscape},
    {SDLK_RSHIFT, Key::kShift},
    {SDLK_LCTRL, Key::kControl},
    {SDLK_LALT, Key::kAlt},
    {SDLK_F1, Key::kF1},
    {SDLK_F12, Key::kF1 + 11},
    {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},
    {SDLK_LEFT, Key::kLeft},
    {SDLK_RIGHT, Key::kRight},
    {SDLK_KP_0, Key::kNumpad0},
    {SDLK_KP_5, Key::kNumpad0 + 5},
    {SDLK_KP_9, Key::kNumpad0 + 9},
};

TEST_F(KeyboardTest, EveryEngineCodeReadsItsKey)
{
    for (const KeyCase& c : kKeyCases) {
        update();
        ASSERT_FALSE(isOn(c.code)) << c.code;
        pushKeyEvent(SDL_KEYDOWN, c.sdl);
        update();
        EXPECT_TRUE(isOn(c.code)) << c.code;
        pushKeyEvent(SDL_KEYUP, c.sdl);
        update();
        EXPECT_FALSE(isOn(c.code)) << c.code;
    }
}

// The press feed of tools and tests goes the keyboard's own way: held from the
// next update to the one after its release, a tap between two updates seen
// once, and nothing fed while no manager reads it.
TEST_F(KeyboardTest, AFedKeyReadsAsItsPressedKey)
{
    const Tarvik::Input::Keyboard keyboard = Manager::instance().keyboard();
    for (const KeyCase& c : kKeyCases) {
        update();
        ASSERT_FALSE(isOn(c.code)) << c.code;
        keyboard.feed(c.code, true);
        update();
        EXPECT_TRUE(isOn(c.code)) << c.code;
        update();
        EXPECT_TRUE(isOn(c.code)) << c.code;
        keyboard.feed(c.code, false);
        update();
        EXPECT_FALSE(isOn(c.code)) << c.code;
    }
    keyboard.feed('x', true);
    keyboard.feed('X', false);
    update();
    EXPECT_TRUE(isOn('X'));
    update();
    EXPECT_FALSE(isOn('X'));

    keyboard.feed(Key::kNumpad0 + 10, true);
    update();
    for (int code = 0; code < 256; ++code) {
        EXPECT_FALSE(isOn(code)) << code;
    }

    Manager::destroy();
    keyboard.feed('X', true);
    Manager::create(&window);
    update();
    EXPECT_FALSE(isOn('X'));
}

TEST_F(KeyboardTest, LettersReadTheSameInEitherCase)
{
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    update();
    EXPECT_TRUE(isOn(65));
    EXPECT_TRUE(isOn(97));
    EXPECT_FALSE(isOn('b'));
    EXPECT_FALSE(isOn('B'));
}

TEST_F(KeyboardTest, CodesOutsideTheTableNeverReadTheVirtualKeyOfTheSameNumber)
{
    // Held: the virtual keys 13, 27, 38, 96, 123 and 187.
    for (SDL_Keycode key : {SDLK_RETURN, SDLK_ESCAPE, SDLK_UP, SDLK_KP_0, SDLK_F12, SDLK_EQUALS}) {
        pushKeyEvent(SDL_KEYDOWN, key);
    }
    update();
    for (int code : {-1, 0, 13, 27, 38, 96, 123, 187, 160, 255, 256, 100000}) {
        EXPECT_FALSE(isOn(code)) << code;
    }
}

TEST_F(KeyboardTest, AnInactiveWindowReadsEveryKeyReleased)
{
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    pushKeyEvent(SDL_KEYDOWN, SDLK_RETURN);
    window.active = false;
    update();
    EXPECT_FALSE(isOn('A'));
    EXPECT_FALSE(isOn(Key::kReturn));

    window.active = true;
    update();
    EXPECT_TRUE(isOn('A'));
    EXPECT_TRUE(isOn(Key::kReturn));
}

// A press made and let go while the window is inactive is never seen, not
// even by the first update once it is active again.
TEST_F(KeyboardTest, APressWhileInactiveIsNotSeenOnceActiveAgain)
{
    window.active = false;
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    pushKeyEvent(SDL_KEYUP, SDLK_a);
    update();
    EXPECT_FALSE(isOn('A'));
    window.active = true;
    update();
    EXPECT_FALSE(isOn('A'));
}

// A key held across an update, let go and pressed again before the next,
// reads released in that one and pressed in the one after: the second press
// is not taken for the first one held on.
TEST_F(KeyboardTest, AKeyTappedAgainBetweenTwoUpdatesWhileSeenHeldReadsReleasedThenPressed)
{
    std::string reads;
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    update();
    reads += isOn('A') ? 'x' : '.';
    pushKeyEvent(SDL_KEYUP, SDLK_a);
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    pushKeyEvent(SDL_KEYUP, SDLK_a);
    for (int i = 0; i < 3; ++i) {
        update();
        reads += isOn('A') ? 'x' : '.';
    }
    EXPECT_EQ(reads, "x.x.");
}

TEST_F(KeyboardTest, ASecondManagerIsAnError)
{
    EXPECT_EXIT(Manager::create(&window), testing::ExitedWithCode(Tarvik::kAssertionExitCode), "!gManagerImpl");
}

} // namespace
