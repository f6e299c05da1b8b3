/*
 * Wraps CountingSemaphore in a shared handle and asserts that no release passes the maximum.
 * decrease blocks while the count is 0, and increase wakes the waiters.
 */
#include "Tarvik/Threading/Semaphore.h"

#include "CountingSemaphore.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Base/ReferenceType.h"

namespace Tarvik {
namespace Threading {

class SemaphoreImpl : public ReferenceType {
public:
    SemaphoreImpl(int startCount, int maxCount) : mSemaphore(startCount, maxCount), mMaxCount(maxCount) {}

    void increase(int v)
    {
        ASSERT(v > 0);
        std::int64_t value = v;
        std::int64_t prev = mSemaphore.increase(v);
        // A refused release leaves the count alone, and the count before it shows the refusal: 3 +
        // 2 against a maximum of 4 fails here.
        ASSERT(prev + value <= mMaxCount);
    }

    CountingSemaphore mSemaphore;
    int mMaxCount;
};

} // namespace Threading

template class Handle<Threading::SemaphoreImpl>;

namespace Threading {

Semaphore Semaphore::create(int startCount, int maxCount)
{
    ASSERT(startCount >= 0);
    // The maximum is raised to the start count if smaller, so create(5, 3) allows 5.
    int larger = startCount > maxCount ? startCount : maxCount;
    return Semaphore(new SemaphoreImpl(startCount, larger));
}

void Semaphore::decrease()
{
    mImpl->mSemaphore.decrease();
}

void Semaphore::increase(int v)
{
    mImpl->increase(v);
}

} // namespace Threading
} // namespace Tarvik
