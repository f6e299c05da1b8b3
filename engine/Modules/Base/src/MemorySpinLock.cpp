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

// The longest wait between two attempts, in pause instructions.
constexpr int kLongestBackOff = 64;

} // namespace

// Each failed attempt doubles the wait before the next, so that threads queued
// on a lock do not keep pulling its line away from the holder, who needs it to
// release. A holder still busy after ten attempts is likely off its processor:
// then the waiter gives up its time slice.
void SpinLock::lock()
{
    int backOff = 1;
    for (int failures = 1;; ++failures) {
        if (tryLock()) {
            return;
        }
        if (failures % 10 == 0) {
            platform::sleepMilliseconds(0);
            continue;
        }
        for (int i = 0; i < backOff; ++i) {
            relax();
        }
        if (backOff < kLongestBackOff) {
            backOff *= 2;
        }
    }
}

} // namespace Memory
} // namespace Tarvik
