#include "Tarvik/Threading/Event.h"

#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Base/ReferenceType.h"

#include <condition_variable>
#include <mutex>

namespace Tarvik {
namespace Threading {

// The flag is read under the guard too: the thread that sees it set may delete
// the event at once, so the setter must be done with it by then.
class EventImpl : public ReferenceType {
public:
    explicit EventImpl(bool set) : mSet(set) {}

    std::mutex mGuard;
    std::condition_variable mSignal;
    bool mSet;
};

} // namespace Threading

template class Handle<Threading::EventImpl>;

namespace Threading {

Event Event::create(bool initiallySet)
{
    return Event(new EventImpl(initiallySet));
}

void Event::set()
{
    std::lock_guard<std::mutex> guard(mImpl->mGuard);
    mImpl->mSet = true;
    mImpl->mSignal.notify_all();
}

bool Event::isSet()
{
    std::lock_guard<std::mutex> guard(mImpl->mGuard);
    return mImpl->mSet;
}

void Event::wait()
{
    std::unique_lock<std::mutex> guard(mImpl->mGuard);
    mImpl->mSignal.wait(guard, [this] { return mImpl->mSet; });
}

} // namespace Threading
} // namespace Tarvik
