/*
 * Handles a vector function of time as three independent scalar curves. Reading, scaling and
 * evaluation go to each component in turn, and the builders split their vectors by axis and give
 * each curve two keys and its share of the constraints. Nothing ties the components together after
 * a read: each keeps its own keys, length and offset.
 */
#include "picture/curve/VectorCurve.h"

#include "foundation/Nml/Element.h"

namespace {

using Tarvik::Math::Vector3;

float componentOf(const Vector3& v, int32_t i)
{
    // The index order must match that of component(), or values would land on the wrong axis.
    return i == 0 ? v.x : i == 1 ? v.y : v.z;
}

// The degrees, values and delays of a two-key curve of one component.
class TwoKeys {
public:
    // Only the first delay sets the length. The second puts the last key's time at twice the
    // duration, which evaluation does not reach, and the second degree is likewise unused.
    TwoKeys(int32_t degree, float duration, const Vector3& from, const Vector3& to, int32_t i)
        : degrees(2), values(2), delays(2)
    {
        *degrees.element(0) = degree;
        *degrees.element(1) = degree;
        *values.element(0) = componentOf(from, i);
        *values.element(1) = componentOf(to, i);
        *delays.element(0) = duration;
        *delays.element(1) = duration;
    }

    Array2D<int32_t> degrees;
    Array2D<float> values;
    Array2D<float> delays;
};

} // namespace

void VectorCurve::read(const Nml::Element& element)
{
    if (const Nml::Element* all = element.findChild("all")) {
        x.read(*all);
        y.read(*all);
        z.read(*all);
    }
    // The order matters: with three keys in "all" and one in "y", x and z keep the three keys
    // while y becomes a constant.
    if (const Nml::Element* child = element.findChild("x")) {
        x.read(*child);
    }
    if (const Nml::Element* child = element.findChild("y")) {
        y.read(*child);
    }
    if (const Nml::Element* child = element.findChild("z")) {
        z.read(*child);
    }
}

void VectorCurve::scale(float s)
{
    x.scale(s);
    y.scale(s);
    z.scale(s);
}

void VectorCurve::setConstant(const Vector3& v)
{
    // A constant shows only while its component has no keys.
    x.setConstant(v.x);
    y.setConstant(v.y);
    z.setConstant(v.z);
}

void VectorCurve::value(Vector3& out, float t) const
{
    // Each component wraps by its own length: without offsets, lengths 30 and 20 read time 50 as
    // 20 and 10.
    out.set(x.value(t), y.value(t), z.value(t));
}

void VectorCurve::velocity(Vector3& out, float t) const
{
    out.set(x.velocity(t), y.velocity(t), z.velocity(t));
}

void VectorCurve::acceleration(Vector3& out, float t) const
{
    out.set(x.acceleration(t), y.acceleration(t), z.acceleration(t));
}

void VectorCurve::setCubicValueVelocity(float duration, const Vector3& from, const Vector3& to, float t1,
                                        const Vector3& value, float t2, const Vector3& velocity)
{
    // t1 should lie strictly between 0 and the duration. At either end the value equation repeats
    // that end's coefficients, and the component falls back to a straight line.
    for (int32_t i = 0; i < 3; ++i) {
        const TwoKeys keys(3, duration, from, to, i);
        component(i).buildValueVelocity(t1, componentOf(value, i), t2, componentOf(velocity, i), keys.degrees,
                                        keys.values, keys.delays);
    }
}

void VectorCurve::setCubicVelocityVelocity(float duration, const Vector3& from, const Vector3& to, float t1,
                                           const Vector3& velocity1, float t2, const Vector3& velocity2)
{
    // From 0 to 10 over 10 frames with velocity 0 at both ends gives 0.3 t^2 - 0.02 t^3, which
    // passes 5 at frame 5.
    for (int32_t i = 0; i < 3; ++i) {
        const TwoKeys keys(3, duration, from, to, i);
        component(i).buildVelocityVelocity(t1, componentOf(velocity1, i), t2, componentOf(velocity2, i),
                                           keys.degrees, keys.values, keys.delays);
    }
}

void VectorCurve::setCubicVelocityAccel(float duration, const Vector3& from, const Vector3& to, float t1,
                                        const Vector3& velocity, float t2, const Vector3& acceleration)
{
    for (int32_t i = 0; i < 3; ++i) {
        const TwoKeys keys(3, duration, from, to, i);
        component(i).buildVelocityAccel(t1, componentOf(velocity, i), t2, componentOf(acceleration, i),
                                        keys.degrees, keys.values, keys.delays);
    }
}

void VectorCurve::setQuadraticValue(float duration, const Vector3& from, const Vector3& to, float t1,
                                    const Vector3& value)
{
    // From 0 back to 0 over 10 frames with value 5 at frame 5 gives 2 t - 0.2 t^2.
    for (int32_t i = 0; i < 3; ++i) {
        const TwoKeys keys(2, duration, from, to, i);
        component(i).buildValue(t1, componentOf(value, i), keys.degrees, keys.values, keys.delays);
    }
}

void VectorCurve::setQuadraticVelocity(float duration, const Vector3& from, const Vector3& to, float t1,
                                       const Vector3& velocity)
{
    // Half the duration is no use as t1: there every parabola through both ends has the same
    // velocity, the distance over the duration, so the equation does not fix the curve.
    for (int32_t i = 0; i < 3; ++i) {
        const TwoKeys keys(2, duration, from, to, i);
        component(i).buildVelocity(t1, componentOf(velocity, i), keys.degrees, keys.values, keys.delays);
    }
}
