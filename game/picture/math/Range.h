#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

// The smallest and largest of the values added; min and max mean something
// once count is above 0.
class Range {
public:
    Range() : mCount(0), mMin(0.0f), mMax(0.0f) {}

    void add(float x);

    int32_t count() const { return mCount; }
    float min() const { return mMin; }
    float max() const { return mMax; }

private:
    int32_t mCount;
    float mMin;
    float mMax;
};

// A Range per component: the bounding box of the points added.
class VectorRange {
public:
    void add(const Tarvik::Math::Vector3& v);

    int32_t count() const { return mX.count(); }
    void min(Tarvik::Math::Vector3& out) const;
    void max(Tarvik::Math::Vector3& out) const;
    void center(Tarvik::Math::Vector3& out) const;

private:
    Range mX;
    Range mY;
    Range mZ;
};
