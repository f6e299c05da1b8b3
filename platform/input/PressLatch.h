#pragma once

#include <atomic>
#include <cstdint>

namespace platform {
namespace input {

// What went down since it was last taken, one value a button: marked from
// whichever thread pushes an event, taken on the main thread, so that a
// press that began and ended between two reads is still seen in one.
template <int N>
class PressLatch {
public:
    void clear()
    {
        for (std::atomic<std::uint8_t>& value : mValues) {
            value.store(0, std::memory_order_relaxed);
        }
    }
    void mark(int index, std::uint8_t value) { mValues[index].store(value, std::memory_order_relaxed); }
    // The value marked since the last take, 0 when none was; clears it.
    std::uint8_t take(int index) { return mValues[index].exchange(0, std::memory_order_relaxed); }

private:
    std::atomic<std::uint8_t> mValues[N] = {};
};

} // namespace input
} // namespace platform
