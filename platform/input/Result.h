#pragma once

namespace platform {
namespace input {

// What the device calls answer, in the terms a DirectInput caller tests for.
enum class Result {
    ok,
    invalidParam,        // an argument out of its range
    notInitialized,      // the device or the input system was never opened
    notAcquired,         // the device must be acquired before it is read
    inputLost,           // the device was taken away while acquired
    otherAppHasPriority, // the window is not in the foreground
    unplugged,           // the device is not attached
};

} // namespace input
} // namespace platform
