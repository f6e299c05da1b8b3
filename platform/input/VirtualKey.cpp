/*
 * Maps the layout's key codes to virtual-key codes in two stages: runs that are consecutive in
 * both numberings are shifted by a fixed offset, and the rest go through a switch. It keeps no
 * state, and several SDL keys can fold into one code, so the mapping cannot be reversed.
 */
#include "platform/input/VirtualKey.h"

#include <SDL.h>

namespace platform {
namespace input {

int virtualKeyOf(std::int32_t sdlKeycode)
{
    SDL_Keycode key = sdlKeycode;
    if (key >= SDLK_a && key <= SDLK_z) {
        // SDL's letter codes are the lowercase characters, virtual keys the uppercase ones: SDLK_c
        // gives 'A' + 2 = 'C'.
        return 'A' + (key - SDLK_a);
    }
    if (key >= SDLK_0 && key <= SDLK_9) {
        return '0' + (key - SDLK_0);
    }
    if (key >= SDLK_F1 && key <= SDLK_F12) {
        return vk::f1 + (key - SDLK_F1);
    }
    // SDL numbers the keypad 1..9 then 0.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) {
        // Zero lies outside this run, hence the 1: SDLK_KP_5 gives 0x60 + 1 + 4 = 0x65.
        return vk::numpad0 + 1 + (key - SDLK_KP_1);
    }
    switch (key) {
    case SDLK_KP_0:
        return vk::numpad0;
    case SDLK_SPACE:
        return vk::space;
    // The key that carries '+': '=' on a US layout, '+' itself on many others.
    case SDLK_EQUALS:
    case SDLK_PLUS:
        return vk::oemPlus;
    case SDLK_COMMA:
        return vk::oemComma;
    case SDLK_MINUS:
        return vk::oemMinus;
    case SDLK_PERIOD:
        return vk::oemPeriod;
    case SDLK_RETURN:
    case SDLK_RETURN2:
    case SDLK_KP_ENTER:
        return vk::returnKey;
    case SDLK_TAB:
        return vk::tab;
    case SDLK_ESCAPE:
        return vk::escape;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return vk::shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return vk::control;
    case SDLK_LALT:
    case SDLK_RALT:
        return vk::menu;
    case SDLK_UP:
        return vk::up;
    case SDLK_DOWN:
        return vk::down;
    case SDLK_LEFT:
        return vk::left;
    case SDLK_RIGHT:
        return vk::right;
    default:
        return 0;
    }
}

} // namespace input
} // namespace platform
