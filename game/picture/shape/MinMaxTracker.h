#pragma once

#include <cstdint>

// The largest and smallest of a run of values, with the indexes they came
// with. The first value added sets both, whatever reset started from.
class MinMaxTracker {
public:
    MinMaxTracker() { reset(0.f); }

    void reset(float x)
    {
        mCount = 0;
        mMax = x;
        mMin = x;
        mArgMax = -1;
        mArgMin = -1;
    }

    void add(float x, int32_t index)
    {
        if (x > mMax || mCount == 0) {
            mMax = x;
            mArgMax = index;
        }
        if (x < mMin || mCount == 0) {
            mMin = x;
            mArgMin = index;
        }
        ++mCount;
    }

    float max() const { return mMax; }
    float min() const { return mMin; }
    int32_t count() const { return mCount; }

private:
    float mMax;
    float mMin;
    int32_t mArgMax;
    int32_t mArgMin;
    int32_t mCount;
};
