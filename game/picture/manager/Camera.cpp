/*
 * Eases the camera's smooth values one step per frame and derives the eye, look-at point and up
 * vector from them. Positions are worked out in game units and turned into world units at the end
 * of each calculation. Requests made through focusOn between two updates are consumed by the next
 * one, which moves the blend weight between target and focus.
 */
#include "picture/manager/Camera.h"

#include "picture/math/GameMath.h"

#include "Tarvik/Math/Functions.h"

namespace Picture {

using Tarvik::Math::Vector3;

Camera::Camera() : mFocusRequested(false), mFocusWeight(0.0f)
{
    reset();
}

void Camera::focusOn(const Vector3& point)
{
    mFocus.setTarget(point);
    mFocusRequested = true;
}

void Camera::snapNextChange()
{
    fieldOfViewScale.snap();
    roll.snap();
    azimuth.snap();
    elevation.snap();
    perspective.snap();
    mFocus.snap();
    target.snap();
}

void Camera::reset()
{
    // Has to come before the targets below, so that they are taken at once instead of being eased
    // in.
    snapNextChange();
    mEye.set(500.0f * GameMath::kWorldPerGame, 500.0f * GameMath::kWorldPerGame, 0.0f);
    mUp.set(0.0f, 0.0f, 1.0f);
    mLookAt.set(0.0f, 0.0f, 0.0f);
    fieldOfViewScale.setTarget(1.0f);
    roll.setTarget(0.0f);
    azimuth.setTarget(0.0f);
    elevation.setTarget(30.0f);
    perspective.setTarget(1.0f);
    mFocus.setTargetXYZ(0.0f, 0.0f, 0.0f);
    target.setTargetXYZ(0.0f, 0.0f, 0.0f);
    mShake.set(0.0f, 0.0f, 0.0f);
    mFocusRequested = false;
    mFocusWeight = 0.0f;
}

float Camera::distance() const
{
    // Inverse: a perspective of 1 gives 30000 game units, 2 gives 15000.
    return 30000.0f / perspective.value();
}

void Camera::update(int32_t frame)
{
    target.step();
    fieldOfViewScale.step();
    elevation.step();
    azimuth.step();
    roll.step();
    perspective.step();

    Vector3 targetValue;
    target.value(targetValue);
    GameMath::directionFromAngles(mEye, azimuth.value(), elevation.value());
    mEye *= distance();
    mEye += targetValue;
    mEye *= GameMath::kWorldPerGame;

    // Without a new request in the frame the focus drifts back to the target.
    mFocus.step();
    Vector3 focusValue;
    mFocus.value(focusValue);
    // Set after the value is read; a focusOn before the next update replaces this target again.
    mFocus.setTarget(targetValue);

    if (mFocusRequested) {
        mFocusRequested = false;
        mFocusWeight = Tarvik::Math::min(mFocusWeight + 0.1f, 1.0f);
    } else {
        mFocusWeight = Tarvik::Math::max(mFocusWeight - 0.05f, 0.0f);
    }

    if (mFocusWeight != 0.0f) {
        // Eases the weight: 0, 0.5 and 1 stay, the ends flatten.
        float s = GameMath::softLimit(mFocusWeight - 0.5f, 1.0f, 0.5f) + 0.5f;
        GameMath::lerpVector(mLookAt, s, targetValue, focusValue);
    } else {
        mLookAt = targetValue;
    }
    // A shake of 10 goes 10, -8, 6.4 and so on, and falls below this threshold at its eleventh
    // flip.
    if (mShake.squareLength() > 1.0f) {
        mLookAt += mShake;
    }
    mLookAt *= GameMath::kWorldPerGame;

    if (frame % 3 == 0) {
        mShake *= -0.8f;
    }

    Vector3 forward;
    forward.setSub(mLookAt, mEye);
    Vector3 right;
    right.setCross(forward, Vector3(0.0f, 0.0f, 1.0f));
    right.normalize();
    Vector3 upward;
    upward.setCross(right, forward);
    upward.normalize();
    mUp = upward;
    // Both axes are perpendicular and of unit length, so the rolled vector keeps unit length too.
    mUp *= Tarvik::Math::cos(roll.value());
    mUp.madd(right, Tarvik::Math::sin(roll.value()));
}

} // namespace Picture
