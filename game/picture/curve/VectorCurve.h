#pragma once

#include "picture/curve/Curve.h"

#include "Tarvik/Math/Vector.h"

// Three curves for x, y and z.
class VectorCurve {
public:
    using Vector3 = Tarvik::Math::Vector3;

    // A child "all" is read into every component, then children "x", "y"
    // and "z" replace their own.
    void read(const Nml::Element& element);
    void scale(float x);
    void setConstant(const Vector3& v);

    void value(Vector3& out, float t) const;
    void velocity(Vector3& out, float t) const;
    void acceleration(Vector3& out, float t) const;

    // Two-key curves from "from" at time 0 to "to" at the duration (also
    // their length), shaped by the constraints named; times are curve times.
    void setCubicValueVelocity(float duration, const Vector3& from, const Vector3& to, float t1, const Vector3& value,
                               float t2, const Vector3& velocity);
    void setCubicVelocityVelocity(float duration, const Vector3& from, const Vector3& to, float t1,
                                  const Vector3& velocity1, float t2, const Vector3& velocity2);
    void setCubicVelocityAccel(float duration, const Vector3& from, const Vector3& to, float t1,
                               const Vector3& velocity, float t2, const Vector3& acceleration);
    void setQuadraticValue(float duration, const Vector3& from, const Vector3& to, float t1, const Vector3& value);
    void setQuadraticVelocity(float duration, const Vector3& from, const Vector3& to, float t1,
                              const Vector3& velocity);

    Curve x;
    Curve y;
    Curve z;

private:
    Curve& component(int32_t i) { return i == 0 ? x : i == 1 ? y : z; }
};
