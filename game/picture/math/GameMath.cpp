#include "picture/math/GameMath.h"

#include <cmath>

namespace GameMath {

float wrap(float a, float b)
{
    if (!(b > 0.0f)) {
        return 0.0f;
    }
    // fmod of the exact float inputs is exact, so no stepping loop (which
    // could stall once d no longer changes in floating point) is needed;
    // only the upward step of a negative time rounds, once, to a float.
    double r = std::fmod(static_cast<double>(a), static_cast<double>(b));
    if (r < 0.0) {
        r += static_cast<double>(b);
    }
    return r == 0.0 ? 0.0f : static_cast<float>(r);
}

} // namespace GameMath
