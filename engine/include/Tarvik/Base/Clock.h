#pragma once

#include <cstdint>

namespace Tarvik {

// The system's millisecond timer: steady, 32 bits and wrapping, so only the
// difference of two readings, taken in unsigned arithmetic, means anything.
// Any thread.
std::uint32_t milliseconds();

// The wall clock in the player's time zone, as a save stamps it: month 1 to
// 12, day 1 to 31.
struct LocalTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
LocalTime localTime();

} // namespace Tarvik
