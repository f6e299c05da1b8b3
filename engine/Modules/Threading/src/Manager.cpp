#include "Tarvik/Threading/Manager.h"

#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Threading/Thread.h"
#include "platform/system/Processor.h"


namespace Tarvik {
namespace Threading {

ManagerImpl* gManagerImpl = nullptr;

namespace {

// Bit 0 is not examined: the leading 1 stands for it, so a mask that leaves
// out processor 0 still counts one core for it.
int coreNumberOf(std::optional<std::uint64_t> affinityMask)
{
    int cores = 1;
    if (affinityMask) {
        for (int bit = 1; bit < 32; ++bit) {
            if ((*affinityMask >> bit) & 1u) {
                ++cores;
            }
        }
    }
    return cores;
}

} // namespace

ManagerImpl::ManagerImpl(int extraThreadNumber, std::optional<std::uint64_t> affinityMask)
    : mCoreNumber(coreNumberOf(affinityMask)),
      mWorkerNumber(extraThreadNumber + mCoreNumber + 1),
      mWorkers(mWorkerNumber),
      mEnd(false),
      mTaskSemaphore(Semaphore::create(0, 2147483647)),
      mTaskMutex(Mutex::create())
{
    for (int i = 0; i < mWorkers.size(); ++i) {
        Worker* worker = &mWorkers[i];
        worker->thread = std::thread([this, worker] { work(worker); });
    }
}

ManagerImpl::~ManagerImpl()
{
    mTaskMutex.lock();
    mEnd = true;
    mTaskMutex.unlock();

    // One wake-up per turn: it may wake another worker than the one awaited,
    // but every woken worker sees the end flag and leaves, so the turns end.
    for (int i = 0; i < mWorkers.size(); ++i) {
        Worker& worker = mWorkers[i];
        bool ended = false;
        while (!ended) {
            mTaskSemaphore.increase(1);
            std::unique_lock<std::mutex> guard(mEndGuard);
            ended = mWorkerEnded.wait_for(guard, std::chrono::milliseconds(1), [&worker] { return worker.ended; });
        }
        worker.thread.join();
    }
}

void ManagerImpl::add(Thread* task, Event* finished)
{
    mTaskMutex.lock();
    mTasks.push_back(Task{task, finished});
    mTaskMutex.unlock();
    mTaskSemaphore.increase(1);
}

bool ManagerImpl::isEnding()
{
    mTaskMutex.lock();
    const bool ending = mEnd;
    mTaskMutex.unlock();
    return ending;
}

void ManagerImpl::work(Worker* worker)
{
    for (;;) {
        mTaskSemaphore.decrease();
        mTaskMutex.lock();
        if (mEnd) {
            mTaskMutex.unlock();
            break;
        }
        Task next = mTasks.front();
        mTasks.pop_front();
        mTaskMutex.unlock();

        (*next.task)();
        // The task's owner may collect and destroy it the moment this is set.
        next.finished->set();
    }
    std::lock_guard<std::mutex> guard(mEndGuard);
    worker->ended = true;
    mWorkerEnded.notify_all();
}

void Manager::create(int extraThreadNumber)
{
    create(extraThreadNumber, platform::processAffinityMask());
}

void Manager::create(int extraThreadNumber, std::optional<std::uint64_t> affinityMask)
{
    ASSERT(!gManagerImpl);
    gManagerImpl = new ManagerImpl(extraThreadNumber, affinityMask);
}

void Manager::destroy()
{
    delete gManagerImpl;
    gManagerImpl = nullptr;
}

int Manager::coreNumber()
{
    return gManagerImpl->mCoreNumber;
}

int Manager::workerNumber()
{
    return gManagerImpl->mWorkerNumber;
}

} // namespace Threading
} // namespace Tarvik
