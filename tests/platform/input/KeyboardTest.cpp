/*
 * Checks how SDL keys become virtual key codes and how key events change the held state of a
 * Keyboard. The mapping is tested as a plain table; the fixture opens a keyboard on a running
 * System, pushes events and reads the state back through held().
 */
#include "platform/input/Keyboard.h"
#include "platform/input/System.h"
#include "platform/input/VirtualKey.h"

#include "KeyEvent.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using platform::input::virtualKeyOf;
namespace vk = platform::input::vk;

struct KeyCase {
    SDL_Keycode sdl;
    int virtualKey;
};

TEST(VirtualKeyTest, SdlKeysMapOntoTheVirtualKeysTheyStandFor)
{
    // Left and right modifiers share one code, as do both Enter keys. An expected 0 means the key
    // has no virtual key, as for F13.
    const KeyCase cases[] = {
        {SDLK_a, 'A'},       {SDLK_z, 'Z'},         {SDLK_0, '0'},      {SDLK_9, '9'},       {SDLK_SPACE, 0x20},
        {SDLK_EQUALS, 0xBB}, {SDLK_PLUS, 0xBB},     {SDLK_COMMA, 0xBC}, {SDLK_MINUS, 0xBD},  {SDLK_PERIOD, 0xBE},
        {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_TAB, 0x09},   {SDLK_ESCAPE, 0x1B}, {SDLK_LSHIFT, 0x10},
        {SDLK_RSHIFT, 0x10}, {SDLK_LCTRL, 0x11},    {SDLK_RCTRL, 0x11}, {SDLK_LALT, 0x12},   {SDLK_RALT, 0x12},
        {SDLK_F1, 0x70},     {SDLK_F12, 0x7B},      {SDLK_UP, 0x26},    {SDLK_DOWN, 0x28},   {SDLK_LEFT, 0x25},
        {SDLK_RIGHT, 0x27},  {SDLK_KP_0, 0x60},     {SDLK_KP_1, 0x61},  {SDLK_KP_9, 0x69},   {SDLK_BACKSPACE, 0},
        {SDLK_F13, 0},       {SDLK_KP_PLUS, 0},
    };
    for (const KeyCase& c : cases) {
        EXPECT_EQ(virtualKeyOf(c.sdl), c.virtualKey) << SDL_GetKeyName(c.sdl);
    }
}

class KeyboardTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(system.create(), platform::input::Result::ok);
        keyboard.open();
    }
    void TearDown() override
    {
        // The keyboard closes before the system it was opened on. The flush between drops events
        // still queued, so they cannot reach the next test.
        keyboard.close();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        system.destroy();
    }

    // Fetches the whole table and returns one entry, 0x80 for held and 0 for up; the code must be
    // below kVirtualKeyCount.
    int held(int virtualKey)
    {
        std::uint8_t state[platform::input::kVirtualKeyCount];
        keyboard.getState(state);
        return state[virtualKey];
    }

    platform::input::System system;
    platform::input::Keyboard keyboard;
};

TEST_F(KeyboardTest, PushedKeyEventsHoldAndReleaseTheirVirtualKey)
{
    EXPECT_EQ(held('A'), 0);
    pushKeyEvent(SDL_KEYDOWN, SDLK_a);
    pushKeyEvent(SDL_KEYDOWN, SDLK_KP_ENTER);
    EXPECT_EQ(held('A'), 0x80);
    EXPECT_EQ(held(vk::returnKey), 0x80);
    EXPECT_EQ(held('B'), 0);

    pushKeyEvent(SDL_KEYUP, SDLK_a);
    EXPECT_EQ(held('A'), 0);
    // Releasing one key must leave the other held.
    EXPECT_EQ(held(vk::returnKey), 0x80);
}

TEST_F(KeyboardTest, EventsAfterCloseAreNotSeen)
{
    // TearDown closes the keyboard again, so a second close has to be accepted.
    keyboard.close();
    pushKeyEvent(SDL_KEYDOWN, SDLK_x);
    EXPECT_EQ(held('X'), 0);
}

} // namespace
