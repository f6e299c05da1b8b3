/*
 * Exercises the mutex, semaphore, event and sleep through their public calls, with std::thread
 * workers wherever one thread has to hold up or release another. Workers capture the test's locals
 * by reference, so a test joins them before those locals go away. Misuse is covered by death
 * tests: the failing call runs in a child process, and its output is matched against a regular
 * expression, which is why brackets and plus signs in the expected texts are escaped.
 */
#include "Tarvik/Threading/Event.h"
#include "Tarvik/Threading/Mutex.h"
#include "Tarvik/Threading/Semaphore.h"
#include "Tarvik/Threading/Sleep.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
// std::chrono comes with <thread>: <chrono> itself does not compile for CP932.
#include <functional>
#include <thread>
#include <vector>

namespace {

using namespace Tarvik::Threading;

TEST(Mutex, ExcludesOtherThreadsAndNeverBlocksWhenFree)
{
    Mutex mutex = Mutex::create();
    mutex.lock();
    mutex.unlock();

    long counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&] {
            for (int i = 0; i < 20000; ++i) {
                mutex.lock();
                // The counter is a plain long on purpose: without exclusion two threads could read
                // the same value and lose an increment, leaving less than 4 x 20000 = 80000.
                counter = counter + 1;
                mutex.unlock();
            }
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(counter, 80000);
}

// A start count above the maximum raises the maximum to it: the three taken
// may be given back at once and taken again, and a fourth is one too many.
TEST(Semaphore, MaximumIsTheLargerCount)
{
    Semaphore semaphore = Semaphore::create(3, 1);
    for (int i = 0; i < 3; ++i) {
        semaphore.decrease();
    }
    semaphore.increase(3);
    std::atomic<int> taken{0};
    std::thread consumer([&] {
        for (int i = 0; i < 3; ++i) {
            semaphore.decrease();
            ++taken;
        }
    });
    // The time limit turns a blocked consumer into a reported failure; going straight to join()
    // would hang the run.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (taken < 3 && std::chrono::steady_clock::now() < deadline) {
        sleep(1);
    }
    if (taken < 3) {
        // The count given back was refused: nothing can release the consumer.
        ADD_FAILURE() << "only " << taken << " of the 3 given back could be taken";
        // Leaves without running destructors: the consumer is still joinable, and destroying a
        // joinable std::thread calls std::terminate.
        std::_Exit(1);
    }
    consumer.join();
    semaphore.increase(3);
    EXPECT_DEATH(semaphore.increase(1), "prev \\+ value <= mMaxCount");
}

TEST(Semaphore, DecreaseWaitsForAnIncrease)
{
    Semaphore semaphore = Semaphore::create(0, 10);
    std::atomic<int> taken{0};
    std::thread consumer([&] {
        for (int i = 0; i < 3; ++i) {
            semaphore.decrease();
            ++taken;
        }
    });
    sleep(10);
    // Holds however late the consumer starts, since no count exists before the first increase.
    EXPECT_EQ(taken, 0);
    // 2 + 1 matches the three decreases exactly; one less would leave join() waiting.
    semaphore.increase(2);
    semaphore.increase();
    consumer.join();
    EXPECT_EQ(taken, 3);
}

TEST(ThreadingDeathTest, MisuseFailsWithItsCheck)
{
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    } cases[] = {
        {"second unlock",
         [] {
             Mutex mutex = Mutex::create();
             mutex.lock();
             mutex.unlock();
             mutex.unlock();
         },
         "prev == 0 && \"unlock\\(\\) is called twice! Check lock-unlock pair.\""},
        {"increase past the maximum",
         [] {
             Semaphore semaphore = Semaphore::create(3, 1);
             semaphore.increase(1);
         },
         "prev \\+ value <= mMaxCount"},
        {"increase at the top of the int range",
         [] {
             // 1 + 2147483647 does not fit a 32-bit int, and a sum wrapped to a negative would
             // pass the comparison.
             Semaphore semaphore = Semaphore::create(1, 2147483647);
             semaphore.increase(2147483647);
         },
         "prev \\+ value <= mMaxCount"},
        {"non-positive increase", [] { Semaphore::create(0, 5).increase(0); }, "v > 0"},
        {"negative start count", [] { Semaphore::create(-1, 5); }, "startCount >= 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(c.misuse(), c.message);
    }
}

TEST(Event, OnceSetStaysSet)
{
    Event event = Event::create(false);
    EXPECT_FALSE(event.isSet());
    event.set();
    for (int i = 0; i < 3; ++i) {
        // A wait that consumed the event would block on the second round.
        event.wait();
        EXPECT_TRUE(event.isSet());
    }
    EXPECT_TRUE(Event::create(true).isSet());
}

TEST(Event, WaitReturnsWhenAnotherThreadSetsIt)
{
    Event event = Event::create(false);
    std::thread setter([&] {
        sleep(10);
        event.set();
    });
    event.wait();
    EXPECT_TRUE(event.isSet());
    setter.join();
}

TEST(Sleep, SuspendsForAtLeastTheTime)
{
    auto before = std::chrono::steady_clock::now();
    sleep(20);
    EXPECT_GE(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(20));
    sleep(0);
}

} // namespace
