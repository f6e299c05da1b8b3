#pragma once

#include <cstdint>

// The game's inline array of a constant length; indexes are unchecked.
template <class T, int32_t N>
class FixedArray {
public:
    FixedArray() : mElements() {}

    T* element(int32_t index) { return mElements + index; }
    const T* element(int32_t index) const { return mElements + index; }
    static constexpr int32_t size() { return N; }

private:
    T mElements[N];
};
