#pragma once

#include "Tarvik/Base/WindowHandle.h"

namespace platform {
class Window;
}

namespace Tarvik {

// The platform window behind a handle, for the engine's modules alone (they
// link tarvik_window_handle PRIVATE): a handle is never anything but a
// platform window's address.
inline platform::Window* platformWindow(WindowHandle window)
{
    return reinterpret_cast<platform::Window*>(window);
}

inline WindowHandle windowHandle(platform::Window* window)
{
    return reinterpret_cast<WindowHandle>(window);
}

} // namespace Tarvik
