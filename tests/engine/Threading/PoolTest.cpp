#include "Tarvik/Base/Assert.h"
#include "Tarvik/Threading/Manager.h"
#include "Tarvik/Threading/Sleep.h"
#include "Tarvik/Threading/Thread.h"

#include "ManagerImpl.h"

#include <gtest/gtest.h>

#include <atomic>
// std::chrono comes with <thread>: <chrono> itself does not compile for CP932.
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace Tarvik::Threading;

// Polls until the condition holds or ten seconds pass, so a broken pool fails
// a test instead of hanging it.
bool eventually(const std::function<bool()>& condition)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        sleep(1);
    }
    return true;
}

class FunctionTask : public Thread {
public:
    explicit FunctionTask(std::function<void()> body) : mBody(std::move(body)) {}
    void operator()() override { mBody(); }

private:
    std::function<void()> mBody;
};

class Pool {
public:
    Pool(int extra, std::optional<std::uint64_t> mask) { Manager::create(extra, mask); }
    ~Pool() { Manager::destroy(); }
};

// Tasks that hold their worker until the gate opens.
struct Gate {
    std::atomic<int> arrived{0};
    std::atomic<bool> open{false};

    std::function<void()> blocker()
    {
        return [this] {
            ++arrived;
            eventually([this] { return open.load(); });
        };
    }
};

TEST(WorkerPool, WorkerCountFollowsTheAffinityMask)
{
    struct Case {
        int extra;
        std::optional<std::uint64_t> mask;
        int cores;
        int workers;
    } cases[] = {
        {0, 0b1, 1, 2},
        {1, 0b1, 1, 3},
        {1, 0b1111, 4, 6},
        {1, 0b1110, 4, 6},                  // bit 0 is never examined
        {0, 0xFFFFFFFF00000001ull, 1, 2},   // only bits 1 to 31 count
        {2, 0xFFFFFFFFull, 32, 35},
        {1, std::nullopt, 1, 3},            // mask not readable
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.workers);
        Pool pool(c.extra, c.mask);
        EXPECT_EQ(Manager::coreNumber(), c.cores);
        ASSERT_EQ(Manager::workerNumber(), c.workers);

        // One task more than there are workers: exactly the workers' number run
        // at once, and the last starts when a worker comes free.
        Gate gate;
        std::vector<std::unique_ptr<FunctionTask>> tasks;
        for (int i = 0; i <= c.workers; ++i) {
            tasks.push_back(std::make_unique<FunctionTask>(gate.blocker()));
            tasks.back()->start();
        }
        EXPECT_TRUE(eventually([&] { return gate.arrived == c.workers; }));
        sleep(20);
        EXPECT_EQ(gate.arrived, c.workers);
        gate.open = true;
        for (auto& task : tasks) {
            task->wait();
        }
        EXPECT_EQ(gate.arrived, c.workers + 1);
    }
}

TEST(WorkerPool, DefaultCreationReadsTheProcessMask)
{
    Pool pool(1, std::nullopt);
    Manager::destroy();
    Manager::create(1);
    EXPECT_GE(Manager::coreNumber(), 1);
    EXPECT_EQ(Manager::workerNumber(), 1 + Manager::coreNumber() + 1);
}

// With no run pending, wait() neither blocks nor runs the task itself; the
// first start then runs it once.
TEST(WorkerPool, WaitOnATaskNeverStartedReturnsAtOnce)
{
    Pool pool(1, std::nullopt);
    std::atomic<int> runs{0};
    FunctionTask task([&] { ++runs; });
    std::atomic<bool> returned{false};
    std::thread waiter([&] {
        task.wait();
        task.wait();
        returned = true;
    });
    if (!eventually([&] { return returned.load(); })) {
        // Nothing can release a waiter stuck on a run that never comes.
        ADD_FAILURE() << "wait() on a task never started did not return";
        std::_Exit(1);
    }
    waiter.join();
    EXPECT_EQ(runs, 0);
    task.start();
    task.wait();
    EXPECT_EQ(runs, 1);
}

TEST(WorkerPool, StartingTwiceCollectsTheFirstRunBeforeQueuingTheSecond)
{
    Pool pool(2, 0b1111);
    std::atomic<int> finished{0};
    std::atomic<bool> running{false};
    std::atomic<bool> overlapped{false};
    FunctionTask task([&] {
        if (running.exchange(true)) {
            overlapped = true;
        }
        sleep(20);
        running = false;
        ++finished;
    });
    task.start();
    task.start();
    EXPECT_GE(finished, 1);
    task.wait();
    EXPECT_EQ(finished, 2);
    EXPECT_FALSE(overlapped);
}

TEST(WorkerPool, ALongTaskKeepsOneWorkerAndShutDownWaitsForIt)
{
    Manager::create(0, 0b1);
    std::atomic<int> shortDone{0};
    std::atomic<bool> released{false};
    std::atomic<bool> longDone{false};
    // Like the load thread: runs until its own end signal, given here once
    // the short tasks have run beside it; it still works a while after the
    // signal, so a shut-down that did not wait for it would return first.
    FunctionTask longTask([&] {
        eventually([&] { return released.load(); });
        sleep(50);
        longDone = true;
    });
    longTask.start();
    std::vector<std::unique_ptr<FunctionTask>> shortTasks;
    for (int i = 0; i < 5; ++i) {
        shortTasks.push_back(std::make_unique<FunctionTask>([&] { ++shortDone; }));
        shortTasks.back()->start();
    }
    for (auto& task : shortTasks) {
        task->wait();
    }
    EXPECT_EQ(shortDone, 5);
    EXPECT_FALSE(longDone);

    released = true;
    Manager::destroy();
    EXPECT_TRUE(longDone);
    longTask.wait();
}

// A task still queued when the pool shuts down never runs, though the busy
// workers come free before they end.
TEST(WorkerPool, ATaskStillQueuedAtShutDownNeverRuns)
{
    Manager::create(0, 0b1);
    ASSERT_EQ(Manager::workerNumber(), 2);
    Gate gate;
    FunctionTask first(gate.blocker());
    FunctionTask second(gate.blocker());
    first.start();
    second.start();
    ASSERT_TRUE(eventually([&] { return gate.arrived == 2; }));
    std::atomic<bool> ran{false};
    // Its run stays pending for good, and a task is not to be destroyed so:
    // it is kept for the rest of the program.
    static FunctionTask* queued = nullptr;
    queued = new FunctionTask([&ran] { ran = true; });
    queued->start();
    // The workers come free only once the pool has taken the end.
    ManagerImpl* pool = gManagerImpl;
    std::thread opener([&gate, pool] {
        EXPECT_TRUE(eventually([pool] { return pool->isEnding(); }));
        gate.open = true;
    });
    Manager::destroy();
    opener.join();
    first.wait();
    second.wait();
    EXPECT_FALSE(ran);
}

TEST(WorkerPoolDeathTest, DestroyingATaskWithARunPendingFails)
{
    EXPECT_DEATH(
        {
            Pool pool(0, 0b1);
            Gate gate;
            FunctionTask task(gate.blocker());
            task.start();
            eventually([&] { return gate.arrived == 1; });
        },
        "!mImpl && \"You must call wait\\(\\) or isFinished\\(\\) before destruction.\"");
}

TEST(WorkerPoolDeathTest, CreatingThePoolTwiceFails)
{
    EXPECT_DEATH(
        {
            Manager::create(0, 0b1);
            Manager::create(0, 0b1);
        },
        "!gManagerImpl");
}

} // namespace
