/*
 * Picks an index with a chance proportional to its weight. reset sets the capacity and must
 * precede the adds; further adds beyond it are dropped.
 */
#include "picture/random/WeightedChoice.h"

#include "picture/random/GameRandom.h"

namespace {

constexpr int32_t kPickAttempts = 1024;

} // namespace

void WeightedChoice::reset(int32_t capacity)
{
    mCount = 0;
    mWeights.setSize(capacity);
}

void WeightedChoice::add(float weight)
{
    if (mCount < mWeights.count()) {
        *mWeights.element(mCount++) = weight;
    }
}

int32_t WeightedChoice::draw(float total)
{
    float r = GameRandom::instance()->getFloat(total);
    for (int32_t i = 0; i < mCount; ++i) {
        const float weight = *mWeights.element(i);
        // Weights 1 and 3 with r = 2.5: the first is passed, r becomes 1.5, and index 1 is chosen.
        if (weight > r) {
            return i;
        }
        r -= weight;
    }
    return -1;
}

int32_t WeightedChoice::pick()
{
    float total = 0.0f;
    for (int32_t i = 0; i < mCount; ++i) {
        total += *mWeights.element(i);
    }
    for (int32_t attempt = 0; attempt < kPickAttempts; ++attempt) {
        const int32_t chosen = draw(total);
        if (chosen != -1) {
            return chosen;
        }
    }
    // Reached when no draw lands, as with no weights or only zeros.
    return 0;
}
