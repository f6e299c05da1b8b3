/*
 * Hands out pseudo-random numbers from a xorshift generator with four words of state; each getter
 * advances it one step, so equal seeds and call orders repeat the same sequence.
 */
#include "Tarvik/Base/Random.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Impl/HandleImpl.h"
#include "Tarvik/Base/ReferenceType.h"

#include <cstdint>
#include <cstring>

namespace Tarvik {

class RandomImpl : public ReferenceType {
public:
    // Seeds of zero or less all give the same sequence, from the default w.
    explicit RandomImpl(int seed)
        : x(123456789u), y(362436069u), z(521288629u), w(seed > 0 ? static_cast<std::uint32_t>(seed) : 88675123u)
    {
    }

    std::uint32_t next()
    {
        std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }

    std::uint32_t x, y, z, w;
};

template class Handle<RandomImpl>;

Random Random::create(int seed)
{
    return Random(new RandomImpl(seed));
}

int Random::getInt()
{
    return static_cast<int>(mImpl->next());
}

int Random::getInt(int n)
{
    ASSERT(n > 0 && "Random::getInt() : n must be greater than 0.");
    return static_cast<int>((mImpl->next() & 0x7fffffffu) % static_cast<std::uint32_t>(n));
}

float Random::getFloat(float max)
{
    // Random bits fill the mantissa under exponent 127, giving a float in [1, 2); 0x400000 makes
    // 1.5, so the result is 0.5 * max.
    std::uint32_t bits = (mImpl->next() & 0x7fffffu) | (127u << 23);
    float one;
    std::memcpy(&one, &bits, sizeof(one));
    return (one - 1.f) * max;
}

} // namespace Tarvik
