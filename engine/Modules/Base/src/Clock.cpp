/*
 * Hands the platform layer's millisecond count and local time on to the engine, copying date and
 * time field by field into Tarvik's own LocalTime.
 */
#include "Tarvik/Base/Clock.h"

#include "platform/system/Clock.h"
#include "platform/system/LocalTime.h"

namespace Tarvik {

std::uint32_t milliseconds()
{
    return platform::milliseconds();
}

LocalTime localTime()
{
    const platform::LocalTime now = platform::localTime();
    LocalTime time;
    time.year = now.year;
    time.month = now.month;
    time.day = now.day;
    time.hour = now.hour;
    time.minute = now.minute;
    time.second = now.second;
    return time;
}

} // namespace Tarvik
