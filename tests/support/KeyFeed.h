#pragma once

#include "Tarvik/Input/Keyboard.h"

// The engine's key codes: letters and digits are their characters.
namespace Key = Tarvik::Input::Key;

// A key going down or up as a player's keyboard would press it, through the
// input's press feed: seen by the input manager's next update.
inline void feedKey(int key, bool down)
{
    Tarvik::Input::Keyboard().feed(key, down);
}
