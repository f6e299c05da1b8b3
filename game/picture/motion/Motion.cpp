/*
 * Advances numbers frame by frame from velocity, acceleration and damping. The two solving calls
 * compute one of velocity and acceleration from the current value and the other one, so value and
 * the other quantity must be set before them. VectorMotion passes each call on to three
 * independent components.
 */
#include "picture/motion/Motion.h"

// Damping rests at 1, not 0, because update multiplies the velocity by it and 0 would end the
// motion after one frame.
void Motion::reset()
{
    mValue = 0.0f;
    mVelocity = 0.0f;
    mAcceleration = 0.0f;
    mDamping = 1.0f;
}

void Motion::stop()
{
    mVelocity = 0.0f;
    mAcceleration = 0.0f;
}

void Motion::update()
{
    // The value moves by the old velocity. With value 0, velocity 2, acceleration 1 and damping
    // 0.5, one update gives value 2 and velocity 1.5, the next value 3.5.
    mValue += mVelocity;
    mVelocity += mAcceleration;
    mVelocity *= mDamping;
}

void Motion::setVelocityToReach(float frames, float target)
{
    // Solves target = value + v * frames + a * frames^2 / 2 for v; frames must not be 0, and
    // damping is not considered. From 0 to 100 in 10 frames with acceleration 1 this gives 5, and
    // ten undamped updates arrive at 95.
    mVelocity = (target - mValue - frames * frames * mAcceleration / 2.0f) / frames;
}

void Motion::setAccelerationToReach(float frames, float target)
{
    // The same equation solved for the acceleration, with the velocity kept: the case above with
    // velocity 5 gives 1.
    mAcceleration = 2.0f * (target - mValue - frames * mVelocity) / (frames * frames);
}

void VectorMotion::reset()
{
    x.reset();
    y.reset();
    z.reset();
}

void VectorMotion::value(Tarvik::Math::Vector3& out) const
{
    out.set(x.value(), y.value(), z.value());
}

void VectorMotion::setValue(const Tarvik::Math::Vector3& v)
{
    setValueXYZ(v.x, v.y, v.z);
}

void VectorMotion::setValueXYZ(float ax, float ay, float az)
{
    x.setValue(ax);
    y.setValue(ay);
    z.setValue(az);
}

void VectorMotion::setValueAll(float s)
{
    setValueXYZ(s, s, s);
}

void VectorMotion::add(const Tarvik::Math::Vector3& v)
{
    x.add(v.x);
    y.add(v.y);
    z.add(v.z);
}

void VectorMotion::setVelocity(const Tarvik::Math::Vector3& v)
{
    setVelocityXYZ(v.x, v.y, v.z);
}

void VectorMotion::setVelocityXYZ(float ax, float ay, float az)
{
    x.setVelocity(ax);
    y.setVelocity(ay);
    z.setVelocity(az);
}

void VectorMotion::setVelocityAll(float s)
{
    setVelocityXYZ(s, s, s);
}

void VectorMotion::setAcceleration(const Tarvik::Math::Vector3& v)
{
    setAccelerationXYZ(v.x, v.y, v.z);
}

void VectorMotion::setAccelerationXYZ(float ax, float ay, float az)
{
    x.setAcceleration(ax);
    y.setAcceleration(ay);
    z.setAcceleration(az);
}

void VectorMotion::setAccelerationAll(float s)
{
    setAccelerationXYZ(s, s, s);
}

void VectorMotion::setDamping(float s)
{
    setDampingXYZ(s, s, s);
}

void VectorMotion::setDampingXYZ(float ax, float ay, float az)
{
    x.setDamping(ax);
    y.setDamping(ay);
    z.setDamping(az);
}

void VectorMotion::stop()
{
    x.stop();
    y.stop();
    z.stop();
}

void VectorMotion::update()
{
    x.update();
    y.update();
    z.update();
}

void VectorMotion::setVelocityToReach(float frames, const Tarvik::Math::Vector3& target)
{
    x.setVelocityToReach(frames, target.x);
    y.setVelocityToReach(frames, target.y);
    z.setVelocityToReach(frames, target.z);
}

void VectorMotion::setAccelerationToReach(float frames, const Tarvik::Math::Vector3& target)
{
    x.setAccelerationToReach(frames, target.x);
    y.setAccelerationToReach(frames, target.y);
    z.setAccelerationToReach(frames, target.z);
}
