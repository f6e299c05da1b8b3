#pragma once

#include "interface/menu/MenuWindow.h"

#include <cstdint>

// A one-line window that slides in at the top of the screen from one of
// four directions, rests there and slides out again: what a unit of either
// side announces.
class SlidingNotice {
public:
    static constexpr int32_t kLifetime = 256;
    // Frames of sliding in, and of sliding out.
    static constexpr int32_t kSlide = 30;
    // The resting centre on the virtual screen (y up).
    static constexpr int32_t kRestX = 0;
    static constexpr int32_t kRestY = 252;

    // In the party's cyan for side 0, the enemies' red for side 1; the
    // direction is drawn here.
    SlidingNotice(const char* text, int32_t side);

    // One frame on, drawing the window where it stands; 1 once its lifetime
    // is over (nothing is drawn then).
    int32_t update();
    // How far from its resting centre the window stands at the count.
    int32_t offset() const;
    // Shortens the lifetime so that the window slides out from now on, or
    // once it has slid in.
    void leave();

    int32_t count;
    int32_t lifetime;
    MenuWindow window;
    // Even moves toward negative offsets; 0 and 1 move along y, 2 and 3
    // along x.
    int32_t direction;
    int32_t centre[2];
};
