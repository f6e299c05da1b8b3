#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {
namespace Threading {

class SemaphoreImpl;

// A counting semaphore with a maximum count; a release that would pass the
// maximum is refused and fails a check.
class Semaphore : public Handle<SemaphoreImpl> {
public:
    Semaphore() = default;
    // The maximum is the larger of the two counts; startCount must not be negative.
    static Semaphore create(int startCount, int maxCount);

    // Waits until the count is above 0 and takes one.
    void decrease();
    // Adds v (> 0) to the count.
    void increase(int v = 1);

private:
    explicit Semaphore(SemaphoreImpl* impl) : Handle<SemaphoreImpl>(impl) {}
};

} // namespace Threading
} // namespace Tarvik
