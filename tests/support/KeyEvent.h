#pragma once

#include <SDL.h>

// Pushes a key event into SDL's queue as a key press or release would, apart
// from SDL's own key state, which only the system's keyboard changes.
inline void pushKeyEvent(Uint32 type, SDL_Keycode key)
{
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}
