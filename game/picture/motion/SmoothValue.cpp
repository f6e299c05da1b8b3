/*
 * Eases a number to its target along a cubic in the frame count. setTarget fixes the coefficients,
 * step advances the frame, and value and velocity evaluate the curve without changing it.
 */
#include "picture/motion/SmoothValue.h"

SmoothValue::SmoothValue()
    : mTarget(0.0f), mSnap(true), mStart(0.0f), mStartVelocity(0.0f), mAcceleration(0.0f), mJerk(0.0f), mFrame(0)
{
}

float SmoothValue::value() const
{
    if (mFrame >= kFrames) {
        return mTarget;
    }
    const float n = static_cast<float>(mFrame);
    return mStart + mStartVelocity * n + mAcceleration * n * n / 2.0f + mJerk * n * n * n / 6.0f;
}

float SmoothValue::velocity() const
{
    if (mFrame >= kFrames) {
        return 0.0f;
    }
    const float n = static_cast<float>(mFrame);
    return mStartVelocity + mAcceleration * n + mJerk * n * n / 2.0f;
}

void SmoothValue::setTarget(float x)
{
    // An unchanged target must not restart the curve, or setting it every frame would hold the
    // frame count near 0.
    if (x != mTarget) {
        // Both are read before any member changes, since they are computed from the old curve.
        const float x0 = value();
        const float v0 = velocity();
        mStart = x0;
        mStartVelocity = v0;
        mTarget = x;
        // The cubic from x0 with velocity v0 that reaches x at frame 30 with
        // velocity 0 (27000 = 30^3, 900 = 30^2).
        mJerk = (6.0f * 30.0f * v0 - 12.0f * (x - x0)) / 27000.0f;
        // Follows from zero velocity at frame 30. From rest at 0 to 30, the jerk is -1/75 and the
        // acceleration 0.2, which gives 15 at frame 15 and 30 at frame 30.
        mAcceleration = -(2.0f * v0 + 900.0f * mJerk) / 2.0f / 30.0f;
        mFrame = 0;
    }
    // Flattens the curve at x, so value gives x at whatever frame the count stands, even when the
    // target did not change.
    if (mSnap) {
        mStart = x;
        mStartVelocity = 0.0f;
        mAcceleration = 0.0f;
        mJerk = 0.0f;
        mSnap = false;
    }
}

void SmoothValue::step()
{
    if (mFrame < kFrames) {
        ++mFrame;
    }
}

void VectorSmoothValue::setTarget(const Tarvik::Math::Vector3& v)
{
    setTargetXYZ(v.x, v.y, v.z);
}

void VectorSmoothValue::setTargetXYZ(float ax, float ay, float az)
{
    x.setTarget(ax);
    y.setTarget(ay);
    z.setTarget(az);
}

void VectorSmoothValue::value(Tarvik::Math::Vector3& out) const
{
    out.set(x.value(), y.value(), z.value());
}

void VectorSmoothValue::step()
{
    x.step();
    y.step();
    z.step();
}

void VectorSmoothValue::snap()
{
    x.snap();
    y.snap();
    z.snap();
}
