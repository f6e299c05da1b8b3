#pragma once

#include <cstdint>

namespace platform {

// The system's millisecond timer: monotonic, 32 bits, wrapping like any
// millisecond counter. Only differences of two readings mean anything.
std::uint32_t milliseconds();

// The timer period asked for while the program runs. Sleeps here are already
// as fine as the kernel allows, so both are no-ops kept for the call sites.
void beginTimerPeriod(unsigned milliseconds);
void endTimerPeriod(unsigned milliseconds);

// Replaces the timer for tests (null restores the real one), so pacing and
// wrap arithmetic can be driven step by step.
using ClockSource = std::uint32_t (*)();
void setClockSource(ClockSource source);

} // namespace platform
