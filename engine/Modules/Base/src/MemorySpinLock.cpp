#include "Tarvik/Base/MemorySpinLock.h"

#include "platform/system/Sleep.h"

namespace Tarvik {
namespace Memory {
namespace {

// Tells the processor this is a spin-wait, which frees the core's resources for
// a sibling thread and avoids a pipeline flush when the lock comes free.
inline void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#endif
}

} // namespace

void SpinLock::lock()
{
    for (int failures = 1;; ++failures) {
        if (tryLock()) {
            return;
        }
        if (failures % 10 == 0) {
            platform::sleepMilliseconds(0);
        } else {
            relax();
        }
    }
}

} // namespace Memory
} // namespace Tarvik
