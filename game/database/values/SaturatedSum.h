#pragma once

#include <algorithm>
#include <cstdint>

// a + b held at the ends of the int range: the sums that grow over a fight
// or a game (hit points taken, costs, money, spoils) stop there instead of
// wrapping round, as a save holds no larger integer. b may be any int or its
// negation.
inline int32_t saturatedSum(int32_t a, int64_t b)
{
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t(a) + b, INT32_MIN, INT32_MAX));
}
