#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace Tarvik {
namespace Threading {

// The operating-system semaphore the mutex and the semaphore handles stand on:
// a count with a maximum, where a release past the maximum is refused.
//
// Every notification is sent while the guard is held, so a waiter that wakes
// and then destroys the object never races with the releasing thread.
class CountingSemaphore {
public:
    CountingSemaphore(int count, int maxCount) : mCount(count), mMaxCount(maxCount) {}

    void decrease()
    {
        std::unique_lock<std::mutex> guard(mGuard);
        mAvailable.wait(guard, [this] { return mCount > 0; });
        --mCount;
    }

    // Adds value unless the count would pass the maximum; returns the count
    // before, so the caller can tell a refused release.
    std::int64_t increase(int value)
    {
        std::lock_guard<std::mutex> guard(mGuard);
        std::int64_t prev = mCount;
        if (prev + value <= mMaxCount) {
            mCount = static_cast<int>(prev + value);
            if (value == 1) {
                mAvailable.notify_one();
            } else {
                mAvailable.notify_all();
            }
        }
        return prev;
    }

private:
    std::mutex mGuard;
    std::condition_variable mAvailable;
    int mCount;
    int mMaxCount;
};

} // namespace Threading
} // namespace Tarvik
