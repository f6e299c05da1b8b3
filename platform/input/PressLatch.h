#pragma once

#include <atomic>
#include <cstdint>

namespace platform {
namespace input {

// What happened to each button since it was last read: its presses and
// releases are marked from whichever thread pushes an event, and read on the
// main thread once a frame with whether the button is held then. So a press
// that began and ended between two reads is still seen in one, and a button
// let go and pressed again between two reads, while the read before saw it
// held, reads as let go once and then as pressed, rather than as one long
// hold. The marked values (mark, take) keep the last value of something that
// is not a button, such as a hat's direction, until it is taken.
template <int N>
class PressLatch {
public:
    // Forgets every mark and what the reads have seen: what went down before
    // is never seen.
    void clear()
    {
        for (int i = 0; i < N; ++i) {
            mValues[i].store(0, std::memory_order_relaxed);
            mEdges[i].store(0, std::memory_order_relaxed);
            mShown[i] = false;
            mPending[i] = false;
        }
    }

    void press(int index) { mEdges[index].fetch_or(kWentDown, std::memory_order_relaxed); }
    void release(int index) { mEdges[index].fetch_or(kWentUp, std::memory_order_relaxed); }
    // Whether the button reads as down in this read, held being its state
    // now; takes its marks.
    bool read(int index, bool held)
    {
        const std::uint8_t edges = mEdges[index].exchange(0, std::memory_order_relaxed);
        bool down = false;
        if (mPending[index]) {
            // The press held back from the read before.
            down = true;
            mPending[index] = false;
        } else if (mShown[index] && (edges & kWentUp) != 0) {
            // Seen held, then let go: this read shows the release, and a
            // press that followed it is shown by the next.
            mPending[index] = (edges & kWentDown) != 0;
        } else {
            down = held || (edges & kWentDown) != 0;
        }
        mShown[index] = down;
        return down;
    }

    void mark(int index, std::uint8_t value) { mValues[index].store(value, std::memory_order_relaxed); }
    // The value marked since the last take, 0 when none was; clears it.
    std::uint8_t take(int index) { return mValues[index].exchange(0, std::memory_order_relaxed); }

private:
    static constexpr std::uint8_t kWentDown = 1;
    static constexpr std::uint8_t kWentUp = 2;

    std::atomic<std::uint8_t> mValues[N] = {};
    std::atomic<std::uint8_t> mEdges[N] = {};
    // Main thread only: what the last read gave, and a press it held back.
    bool mShown[N] = {};
    bool mPending[N] = {};
};

} // namespace input
} // namespace platform
