#pragma once

#include <atomic>
#include <cstdint>

namespace Tarvik {
namespace Memory {

// One 32-bit word, 0 free and 1 held. It lives inside the memory it guards (a
// heap keeps its own at a fixed offset), so it must stay exactly one word.
class SpinLock {
public:
    constexpr SpinLock() : mWord(0) {}
    SpinLock(const SpinLock&) = delete;
    SpinLock& operator=(const SpinLock&) = delete;

    // One attempt, no waiting. A held lock is seen with a plain read, so that
    // threads passing over a busy heap do not pull its line from the holder.
    bool tryLock()
    {
        if (mWord.load(std::memory_order_relaxed) != 0) {
            return false;
        }
        std::uint32_t expected = 0;
        return mWord.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
    }

    // Spins, waiting longer after each failed attempt; after every 10 failed
    // attempts the thread gives up its time slice.
    void lock();

    // A release store is all the hand-over needs (on x86 a plain store, where
    // an exchange would be a locked instruction).
    void unlock() { mWord.store(0, std::memory_order_release); }

private:
    std::atomic<std::uint32_t> mWord;
};

static_assert(sizeof(SpinLock) == 4 && std::atomic<std::uint32_t>::is_always_lock_free);

} // namespace Memory
} // namespace Tarvik
