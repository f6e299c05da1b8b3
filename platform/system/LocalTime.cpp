/*
 * Gives the wall-clock time from a replaceable source, or from the system clock when none is set.
 * The source is loaded once per reading, so the pointer tested is the one called.
 */
#include "platform/system/LocalTime.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

std::atomic<LocalTimeSource> gLocalTimeSource{nullptr};

} // namespace

LocalTime localTime()
{
    LocalTimeSource source = gLocalTimeSource.load(std::memory_order_relaxed);
    if (source != nullptr) {
        return source();
    }
    std::time_t now = std::time(nullptr);
    std::tm parts{};
    // The re-entrant form: another thread may be reading the time too.
    localtime_r(&now, &parts);
    LocalTime out;
    // The C library counts years from 1900 and months from 0: 124 and 0 become 2024 and 1.
    out.year = parts.tm_year + 1900;
    out.month = parts.tm_mon + 1;
    out.day = parts.tm_mday;
    out.hour = parts.tm_hour;
    out.minute = parts.tm_min;
    out.second = parts.tm_sec;
    return out;
}

void setLocalTimeSource(LocalTimeSource source)
{
    gLocalTimeSource.store(source, std::memory_order_relaxed);
}

} // namespace platform
