#pragma once

#include "Tarvik/Base/Handle.h"

namespace Tarvik {

class RandomImpl;

// Marsaglia's xorshift128 behind an engine handle. Equal seeds give equal
// sequences; a seed of 0 or below gives the published reference sequence.
class Random : public Handle<RandomImpl> {
public:
    Random() = default;
    static Random create(int seed);

    // All 32 bits of the next output.
    int getInt();
    // The low 31 bits of the next output modulo n (n > 0).
    int getInt(int n);
    // A value in [0, max) for max > 0, in steps of max / 2^23.
    float getFloat(float max);

private:
    explicit Random(RandomImpl* impl) : Handle<RandomImpl>(impl) {}
};

} // namespace Tarvik
