#pragma once

namespace Tarvik {

// Thrown and caught by value.
enum Exception {
    // A frame failed; the framework has already shut itself down.
    EXCEPTION_FRAME_FAILED = 1,
};

} // namespace Tarvik
