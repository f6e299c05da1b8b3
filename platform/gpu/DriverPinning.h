#pragma once

namespace platform::gpu {

// Called while a GL window or context exists, this keeps every library loaded
// at that moment (Mesa's EGL library and software driver, and the window
// system libraries SDL opened for them) mapped to the end of the program.
// Two things need it in sanitizer builds: the driver leaves a few blocks
// behind that the leak checker can only name (and suppress, see
// DriverPinning.cpp) while the driver is mapped; and a library with
// thread-local storage unloaded while threads ran leaves stale entries that
// crash the leak checker's scan at exit. Harmless elsewhere: the libraries
// stay mapped until the program ends.
void keepDriverLoaded();

} // namespace platform::gpu
