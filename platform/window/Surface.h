#pragma once

struct SDL_Window;

namespace platform {

// The size in pixels of the surface the current GL context draws into, when
// that context is current on `window`; false when it is not or the window
// system cannot tell. SDL reports the size a window was asked to take: without
// a window manager an X window never takes the full-screen size it was asked
// for, and the offscreen driver's surfaces keep the size they were made with.
bool currentSurfaceSize(SDL_Window* window, int* width, int* height);

} // namespace platform
