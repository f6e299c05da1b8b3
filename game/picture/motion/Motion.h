#pragma once

#include "Tarvik/Math/Vector.h"

// One number driven by simple physics, one update per frame: the velocity
// moves the value, the acceleration the velocity, and the damping shrinks
// the velocity.
class Motion {
public:
    Motion() { reset(); }

    // Value, velocity and acceleration 0, damping 1.
    void reset();

    float value() const { return mValue; }
    void setValue(float x) { mValue = x; }
    void add(float x) { mValue += x; }

    float velocity() const { return mVelocity; }
    float acceleration() const { return mAcceleration; }
    float damping() const { return mDamping; }
    void setVelocity(float x) { mVelocity = x; }
    void setAcceleration(float x) { mAcceleration = x; }
    void setDamping(float x) { mDamping = x; }

    // Velocity and acceleration 0; value and damping kept.
    void stop();
    // Explicit Euler, the value advanced before the velocity.
    void update();

    // The velocity or acceleration that reaches the target in that many
    // frames by the continuous formulas (not corrected for update's steps).
    void setVelocityToReach(float frames, float target);
    void setAccelerationToReach(float frames, float target);

private:
    float mValue;
    float mVelocity;
    float mAcceleration;
    float mDamping;
};

// A Motion per component x, y, z: positions, rotations, scales and colours.
class VectorMotion {
public:
    void reset();

    void value(Tarvik::Math::Vector3& out) const;
    void setValue(const Tarvik::Math::Vector3& v);
    void setValueXYZ(float x, float y, float z);
    void setValueAll(float s);
    void add(const Tarvik::Math::Vector3& v);

    void setVelocity(const Tarvik::Math::Vector3& v);
    void setVelocityXYZ(float x, float y, float z);
    void setVelocityAll(float s);
    void setAcceleration(const Tarvik::Math::Vector3& v);
    void setAccelerationXYZ(float x, float y, float z);
    void setAccelerationAll(float s);
    void setDamping(float s);
    void setDampingXYZ(float x, float y, float z);

    void stop();
    void update();

    void setVelocityToReach(float frames, const Tarvik::Math::Vector3& target);
    void setAccelerationToReach(float frames, const Tarvik::Math::Vector3& target);

    Motion x;
    Motion y;
    Motion z;
};
