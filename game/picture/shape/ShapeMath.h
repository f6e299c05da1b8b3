#pragma once

#include <cstdint>

namespace Picture {

// A float truncated towards zero, as a segment or ring count is taken from a
// shape's size; sizes far beyond any shape (or not a number) cannot make the
// conversion overflow.
inline int32_t truncateCount(float x)
{
    if (!(x > -1e9f && x < 1e9f)) {
        return x > 0.f ? 1000000000 : 0;
    }
    return static_cast<int32_t>(x);
}

inline int32_t clampCount(int32_t n, int32_t low, int32_t high)
{
    return n < low ? low : (n > high ? high : n);
}

} // namespace Picture
