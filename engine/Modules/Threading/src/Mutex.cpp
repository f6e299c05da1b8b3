#include "Tarvik/Threading/Mutex.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Base/ReferenceType.h"

#include <condition_variable>
#include <mutex>

namespace Tarvik {
namespace Threading {

// A binary semaphore: free (count 1) or held (count 0). Any thread may release
// it, as with the operating system's semaphores.
class MutexImpl : public ReferenceType {
public:
    std::mutex mGuard;
    std::condition_variable mFreed;
    int mCount = 1;
};

} // namespace Threading

template class Handle<Threading::MutexImpl>;

namespace Threading {

Mutex Mutex::create()
{
    return Mutex(new MutexImpl);
}

void Mutex::lock()
{
    std::unique_lock<std::mutex> guard(mImpl->mGuard);
    mImpl->mFreed.wait(guard, [this] { return mImpl->mCount > 0; });
    mImpl->mCount = 0;
}

void Mutex::unlock()
{
    int prev;
    {
        std::lock_guard<std::mutex> guard(mImpl->mGuard);
        prev = mImpl->mCount;
        if (prev == 0) {
            mImpl->mCount = 1;
        }
    }
    ASSERT(prev == 0 && "unlock() is called twice! Check lock-unlock pair.");
    mImpl->mFreed.notify_one();
}

} // namespace Threading
} // namespace Tarvik
