#pragma once

#include "foundation/containers/Array2D.h"

#include <cstdint>

// An index drawn with a probability proportional to its weight, from the
// game's random generator: enemy targets, encounter groups, drop tables.
class WeightedChoice {
public:
    WeightedChoice() : mCount(0) {}
    WeightedChoice(const WeightedChoice&) = delete;
    WeightedChoice& operator=(const WeightedChoice&) = delete;

    // Drops the weights and makes room for capacity new ones.
    void reset(int32_t capacity);
    // A weight beyond the capacity is not kept.
    void add(float weight);
    int32_t count() const { return mCount; }

    // One walk of a draw in [0, total) over the weights; -1 when it runs
    // past the last one.
    int32_t draw(float total);
    // Draws over the sum of the weights until one lands (1024 tries at most,
    // then 0), so zero weights are never chosen while any other is not zero.
    int32_t pick();

private:
    int32_t mCount;
    Array2D<float> mWeights;
};
