#pragma once

namespace platform {

// A wall-clock reading in the player's time zone.
struct LocalTime {
    int year = 0;
    // 1 to 12.
    int month = 0;
    // 1 to 31.
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime localTime();

// Replaces the reading for tests (null restores the real clock), so that what
// is stamped with the time can be pinned.
using LocalTimeSource = LocalTime (*)();
void setLocalTimeSource(LocalTimeSource source);

} // namespace platform
