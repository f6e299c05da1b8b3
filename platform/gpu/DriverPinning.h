#pragma once

namespace platform::gpu {

// Called while a GL window or context exists, this keeps every library loaded
// at that moment (Mesa's EGL library and software driver, and the window
// system libraries SDL opened for them) mapped to the end of the program.
// Sanitizer builds need it: the driver leaves a few blocks behind that the
// leak checker can only name (and suppress, see DriverPinning.cpp) while the
// driver is mapped. Harmless elsewhere: the libraries stay mapped until the
// program ends.
void keepDriverLoaded();

} // namespace platform::gpu
