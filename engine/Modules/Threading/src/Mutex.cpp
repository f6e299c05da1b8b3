#include "Tarvik/Threading/Mutex.h"

#include "CountingSemaphore.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Base/ReferenceType.h"

namespace Tarvik {
namespace Threading {

// Free is a count of 1, held a count of 0. Any thread may release it, as with
// the operating system's semaphores.
class MutexImpl : public ReferenceType {
public:
    CountingSemaphore mSemaphore{1, 1};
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
    mImpl->mSemaphore.decrease();
}

void Mutex::unlock()
{
    std::int64_t prev = mImpl->mSemaphore.increase(1);
    ASSERT(prev == 0 && "unlock() is called twice! Check lock-unlock pair.");
}

} // namespace Threading
} // namespace Tarvik
