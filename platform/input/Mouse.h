#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {
namespace input {

// The cursor in the client coordinates of a window: where SDL last saw the
// pointer over it. (0, 0) without a window.
void getCursorPosition(SDL_Window* window, int* x, int* y);

// Like the system's asynchronous key state for the mouse buttons (vk::lButton,
// vk::rButton, vk::mButton): bit 15 set while the button is held, 0 for any
// other key.
std::uint16_t getAsyncKeyState(int virtualKey);

} // namespace input
} // namespace platform
