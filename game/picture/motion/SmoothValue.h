#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

// A number that eases to each new target in exactly 30 frames along a cubic
// arriving with zero velocity. A change of target mid-way starts the next
// cubic from the current value and velocity, so callers may set the target
// every frame. A new value (or one given snap) jumps to its next target.
class SmoothValue {
public:
    static constexpr int32_t kFrames = 30;

    SmoothValue();

    // The target itself from frame 30 on, not the polynomial.
    float value() const;
    float velocity() const;
    float target() const { return mTarget; }
    int32_t frame() const { return mFrame; }

    void setTarget(float x);
    // One frame on, staying at 30.
    void step();
    // The next setTarget jumps.
    void snap() { mSnap = true; }
    // Moves the value, its way and its target by the same amount: an angle
    // taken round by whole turns looks the same and eases on as before.
    void shift(float by)
    {
        mStart += by;
        mTarget += by;
    }

private:
    float mTarget;
    bool mSnap;
    float mStart;
    float mStartVelocity;
    float mAcceleration;
    float mJerk;
    int32_t mFrame;
};

// A SmoothValue per component: the camera and the views.
class VectorSmoothValue {
public:
    void setTarget(const Tarvik::Math::Vector3& v);
    void setTargetXYZ(float x, float y, float z);
    void value(Tarvik::Math::Vector3& out) const;
    void step();
    void snap();

    SmoothValue x;
    SmoothValue y;
    SmoothValue z;
};
