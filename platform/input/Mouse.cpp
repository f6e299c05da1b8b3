#include "platform/input/Mouse.h"

#include "platform/input/VirtualKey.h"

#include <SDL.h>

namespace platform {
namespace input {

void getCursorPosition(SDL_Window* window, int* x, int* y)
{
    *x = 0;
    *y = 0;
    if (window != nullptr) {
        SDL_GetMouseState(x, y);
    }
}

std::uint16_t getAsyncKeyState(int virtualKey)
{
    Uint32 mask = 0;
    switch (virtualKey) {
    case vk::lButton:
        mask = SDL_BUTTON_LMASK;
        break;
    case vk::rButton:
        mask = SDL_BUTTON_RMASK;
        break;
    case vk::mButton:
        mask = SDL_BUTTON_MMASK;
        break;
    default:
        return 0;
    }
    return (SDL_GetMouseState(nullptr, nullptr) & mask) != 0 ? 0x8000u : 0u;
}

} // namespace input
} // namespace platform
