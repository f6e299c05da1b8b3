#pragma once

#include <condition_variable>
#include <mutex>

namespace Tarvik {
namespace FileIO {

// Wakes the idle load thread as soon as a request is queued. A wake that
// comes while the thread is busy is kept until its next wait, so none is
// lost; without one the thread still looks again after its idle bound.
class Wakeup {
public:
    void notify()
    {
        std::lock_guard<std::mutex> guard(mGuard);
        mPending = true;
        mSignal.notify_one();
    }

    void waitFor(int milliseconds)
    {
        std::unique_lock<std::mutex> guard(mGuard);
        mSignal.wait_for(guard, std::chrono::milliseconds(milliseconds), [this] { return mPending; });
        mPending = false;
    }

private:
    std::mutex mGuard;
    std::condition_variable mSignal;
    bool mPending = false;
};

} // namespace FileIO
} // namespace Tarvik
