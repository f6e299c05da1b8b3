#pragma once

#include "picture/motion/SmoothValue.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Picture {

// The camera orbits its target at the azimuth and elevation given, at a
// distance set by the perspective; the look-at point leans towards a focus
// point while callers keep asking for it. Callers steer it by setting
// targets on the smooth values, which ease each change over 30 frames.
class Camera {
public:
    Camera();

    // Looks towards a game point this frame; called every frame it keeps
    // the weight rising to 1 over 10 frames, else it falls over 20.
    void focusOn(const Tarvik::Math::Vector3& point);
    // The next target change of every smooth value is taken at once.
    void snapNextChange();
    void reset();
    // Game units between the eye and the target.
    float distance() const;
    void setShake(float amount) { mShake.set(0.0f, 0.0f, amount); }
    // One frame on. frame is the game's sub-step counter: the shake flips
    // and decays on every third.
    void update(int32_t frame);

    // World units, as of the last update.
    const Tarvik::Math::Vector3& up() const { return mUp; }
    const Tarvik::Math::Vector3& lookAt() const { return mLookAt; }
    const Tarvik::Math::Vector3& eye() const { return mEye; }
    const Tarvik::Math::Vector3& shake() const { return mShake; }
    float focusWeight() const { return mFocusWeight; }
    void focusPoint(Tarvik::Math::Vector3& out) const { mFocus.value(out); }

    SmoothValue fieldOfViewScale;
    SmoothValue roll;
    SmoothValue azimuth;
    SmoothValue elevation;
    SmoothValue perspective;
    // Game units: the point the camera looks at.
    VectorSmoothValue target;

private:
    Tarvik::Math::Vector3 mUp;
    Tarvik::Math::Vector3 mLookAt;
    Tarvik::Math::Vector3 mEye;
    // Game units.
    Tarvik::Math::Vector3 mShake;
    VectorSmoothValue mFocus;
    bool mFocusRequested;
    float mFocusWeight;
};

} // namespace Picture
