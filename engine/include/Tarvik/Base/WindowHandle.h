#pragma once

namespace platform {
class Window;
}

namespace Tarvik {

// The window the engine draws into and takes messages from. The window
// creator makes it; the modules below it (graphics, input) are handed it.
using WindowHandle = platform::Window*;

} // namespace Tarvik
