#include "platform/system/Sleep.h"

#include <cerrno>
#include <ctime>
#include <sched.h>

namespace platform {

void sleepMilliseconds(unsigned milliseconds)
{
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec remaining{static_cast<time_t>(milliseconds / 1000u), static_cast<long>(milliseconds % 1000u) * 1000000L};
    // A signal cuts the sleep short; the rest is slept so the caller gets the whole time.
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

} // namespace platform
