#pragma once

#include <cstdint>
#include <optional>

namespace Tarvik {
namespace Threading {

// The worker pool, the engine's only source of threads. It holds
// extraThreadNumber + coreNumber() + 1 workers from create to destroy.
class Manager {
public:
    static void create(int extraThreadNumber);
    // As above, with the process affinity mask given rather than read (empty:
    // the mask could not be read).
    static void create(int extraThreadNumber, std::optional<std::uint64_t> affinityMask);
    // Waits for the running tasks to end, then ends every worker. Tasks still
    // queued never run.
    static void destroy();

    // 1 plus the set bits among bits 1 to 31 of the affinity mask; 1 when it could not be read.
    static int coreNumber();
    static int workerNumber();
};

} // namespace Threading
} // namespace Tarvik
