#pragma once

#include "Tarvik/Base/WindowHandle.h"

namespace Tarvik {
namespace Sound {

// The sound module's one manager: the audio device and its primary output,
// 16-bit mono at 44 100 Hz. The framework creates it after file I/O and
// destroys it after the game has released every wave and player.
class Manager {
public:
    // Creating it twice fails a check. Sound keeps playing while another
    // window has the focus, so the window is only the device's owner.
    static void create(WindowHandle window);
    static void destroy();
};

} // namespace Sound
} // namespace Tarvik
