#pragma once

#include "Tarvik/Base/Array.h"
#include "Tarvik/Threading/Event.h"
#include "Tarvik/Threading/Mutex.h"
#include "Tarvik/Threading/Semaphore.h"

// std::chrono comes with <condition_variable>: the whole <chrono> header does
// not compile with the CP932 execution character set (a micro sign).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

namespace Tarvik {
namespace Threading {

class Thread;

class ManagerImpl {
public:
    ManagerImpl(int extraThreadNumber, std::optional<std::uint64_t> affinityMask);
    // Ends the pool: waits for the running tasks, then for every worker.
    ~ManagerImpl();

    ManagerImpl(const ManagerImpl&) = delete;
    ManagerImpl& operator=(const ManagerImpl&) = delete;

    // Queues a task; the worker that runs it sets finished afterwards.
    void add(Thread* task, Event* finished);
    // Whether the pool's end has been asked for: from then on no queued task
    // starts.
    bool isEnding();

    int mCoreNumber;
    int mWorkerNumber;

private:
    struct Task {
        Thread* task;
        Event* finished;
    };

    // A worker's thread and whether its loop has ended, which shut-down polls
    // in 1 ms steps as it hands out the wake-ups.
    struct Worker {
        std::thread thread;
        bool ended = false;
    };

    void work(Worker* worker);

    Array<Worker> mWorkers;
    bool mEnd;
    // Counts the queued tasks plus the wake-ups handed out at shut-down.
    Semaphore mTaskSemaphore;
    // Guards mTasks and mEnd.
    Mutex mTaskMutex;
    std::deque<Task> mTasks;

    std::mutex mEndGuard;
    std::condition_variable mWorkerEnded;
};

extern ManagerImpl* gManagerImpl;

} // namespace Threading
} // namespace Tarvik
