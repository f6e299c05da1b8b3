/*
 * Grows a minimum and maximum one value at a time, and per axis for points.
 */
#include "picture/math/Range.h"

#include "picture/math/GameMath.h"

void Range::add(float x)
{
    // The first value replaces both initial zeros; otherwise 5 and 7 would report a minimum of 0.
    if (mCount == 0) {
        mMin = x;
        mMax = x;
    } else if (x < mMin) {
        mMin = x;
    } else if (x > mMax) {
        mMax = x;
    }
    ++mCount;
}

void VectorRange::add(const Tarvik::Math::Vector3& v)
{
    mX.add(v.x);
    mY.add(v.y);
    mZ.add(v.z);
}

void VectorRange::min(Tarvik::Math::Vector3& out) const
{
    out.set(mX.min(), mY.min(), mZ.min());
}

void VectorRange::max(Tarvik::Math::Vector3& out) const
{
    out.set(mX.max(), mY.max(), mZ.max());
}

void VectorRange::center(Tarvik::Math::Vector3& out) const
{
    Tarvik::Math::Vector3 low, high;
    min(low);
    max(high);
    // With no points added this is the zero vector.
    GameMath::lerpVector(out, 0.5f, low, high);
}
