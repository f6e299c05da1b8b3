#pragma once

namespace platform {

// Suspends the calling thread for at least that many milliseconds. Zero gives
// up the rest of the thread's time slice, so a spinning thread lets the holder
// of a lock run.
void sleepMilliseconds(unsigned milliseconds);

} // namespace platform
