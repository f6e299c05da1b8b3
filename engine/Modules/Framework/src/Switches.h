#pragma once

namespace Tarvik {

// The number an environment switch of the engine holds (TARVIK_STOP_AFTER_FRAMES
// and its like), within low..high; fallback when it is unset or empty, and
// when it holds anything else, which the log names with the range, so that a
// mistyped switch is told rather than taken for another value.
int switchValue(const char* name, int low, int high, int fallback);

} // namespace Tarvik
