#pragma once

namespace platform::gpu {

// Mesa's EGL library and software driver leave a few blocks behind, and once
// SDL has unloaded them the leak checker of a sanitizer build cannot name
// those blocks. Called while a GL window or context exists, this keeps both
// mapped to the end of the program, so that their blocks are named and
// suppressed (the list is in DriverPinning.cpp). Harmless elsewhere.
void keepDriverLoaded();

} // namespace platform::gpu
