#pragma once

namespace Tarvik {
namespace Threading {

class Event;

// A task for the worker pool, not a thread of its own: start() queues it, its
// operator() runs on some worker, wait() collects the run. The object must
// outlive its run, and must be collected before it is destroyed.
class Thread {
public:
    Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Collects an earlier run first, then queues this task again.
    void start();
    // Waits until the pending run has finished; returns at once when none is pending.
    void wait();

    // The task body, run on a worker.
    virtual void operator()() = 0;

protected:
    // Not virtual and not public: a task is never deleted through this base.
    ~Thread();

private:
    // The finish event of the pending run; null when no run is pending.
    Event* mImpl;
};

} // namespace Threading
} // namespace Tarvik
