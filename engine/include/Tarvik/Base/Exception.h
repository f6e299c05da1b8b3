#pragma once

namespace Tarvik {

// Thrown and caught by value.
enum Exception {
    // A frame failed and the framework has logged what failed. Nothing has
    // been shut down (the game still holds engine objects): the window
    // creator shows the frame-failure box and ends the process at once.
    EXCEPTION_FRAME_FAILED = 1,
};

} // namespace Tarvik
