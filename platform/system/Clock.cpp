#include "platform/system/Clock.h"

#include <atomic>
#include <ctime>

namespace platform {
namespace {

std::atomic<ClockSource> gClockSource{nullptr};

std::uint32_t steadyMilliseconds()
{
    // <chrono> cannot be compiled for the CP932 execution character set, so
    // the monotonic clock is read directly.
    timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::uint64_t ms =
        static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
    // Truncating to 32 bits is the wrap every reader expects.
    return static_cast<std::uint32_t>(ms);
}

} // namespace

std::uint32_t milliseconds()
{
    ClockSource source = gClockSource.load(std::memory_order_relaxed);
    return source != nullptr ? source() : steadyMilliseconds();
}

void beginTimerPeriod(unsigned)
{
}

void endTimerPeriod(unsigned)
{
}

void setClockSource(ClockSource source)
{
    gClockSource.store(source, std::memory_order_relaxed);
}

} // namespace platform
