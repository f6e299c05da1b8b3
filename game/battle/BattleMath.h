#pragma once

#include <cstdint>

namespace BattleMath {

// Truncated toward zero and held inside the int range (NaN gives 0): the
// amounts of the battle's float formulas.
inline int32_t truncated(float value)
{
    if (!(value > -2147483648.0f)) {
        return value < 0.0f ? INT32_MIN : 0;
    }
    return value >= 2147483648.0f ? INT32_MAX : static_cast<int32_t>(value);
}

} // namespace BattleMath
