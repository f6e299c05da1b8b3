/*
 * Runs an object's work on the pool, with an event that exists from start until wait has collected
 * the run.
 */
#include "Tarvik/Threading/Thread.h"

#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Threading/Event.h"

namespace Tarvik {
namespace Threading {

Thread::Thread() : mImpl(nullptr)
{
}

Thread::~Thread()
{
    ASSERT(!mImpl && "You must call wait() or isFinished() before destruction.");
}

void Thread::start()
{
    // A run still in progress is finished first, so one object is never queued twice.
    wait();
    ASSERT(gManagerImpl && "Thread::start() : the worker pool is not running.");
    mImpl = new Event(Event::create(false));
    gManagerImpl->add(this, mImpl);
}

void Thread::wait()
{
    if (mImpl) {
        mImpl->wait();
        delete mImpl;
        mImpl = nullptr;
    }
}

} // namespace Threading
} // namespace Tarvik
