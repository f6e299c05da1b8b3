/*
 * Turns the scheduler's affinity set into a mask with bit n for processor n: being allowed on
 * processors 0 and 2 gives 5.
 */
#include "platform/system/Processor.h"

#include <sched.h>

namespace platform {

std::optional<std::uint64_t> processAffinityMask()
{
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof(set), &set) != 0) {
        return std::nullopt;
    }
    std::uint64_t mask = 0;
    for (int cpu = 0; cpu < 64 && cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &set)) {
            mask |= std::uint64_t{1} << cpu;
        }
    }
    return mask;
}

} // namespace platform
