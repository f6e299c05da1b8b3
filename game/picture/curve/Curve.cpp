/*
 * Turns keys, each a value and an end time, into a repeating piecewise polynomial and evaluates
 * it. Keys come from a document element or from arrays: setKeyCount makes them, setKey fills them
 * in increasing order, and solve then fits a piece from each key to the next. Solving starts at
 * one piece shaped by the constraints and spreads outwards, each neighbour taking its velocity and
 * acceleration from the piece solved before it. Evaluation adds the offset, wraps the time and
 * hands it to the piece found there. A curve has either no keys, when its constant is read, or at
 * least two.
 */
#include "picture/curve/Curve.h"

#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Element.h"
#include "picture/container/DocumentNumbers.h"
#include "picture/math/GameMath.h"

namespace {

using Picture::kLargestFrames;
using Picture::kLargestLength;

// A curve's values stand for lengths, percentages and degrees alike, so
// they share the widest of those ranges.
// clang-format off
constexpr Nml::NumberDeclaration kCurveNumbers[] = {
    // Any degree is read as the nearest of 1 to 3 where a segment is solved.
    {"degree", 0, INT32_MIN, INT32_MAX, 1, "a segment's degree: 1 straight, 2 and 3 curved"},
    {"time", 0, 0, kLargestFrames, 0, "when a constraint holds, in frames"},
    {"value", 0, -kLargestLength, kLargestLength, 0, "a curve's value at a key or constraint"},
    {"velocity", 0, -kLargestLength, kLargestLength, 0, "a curve's change a frame at a constraint"},
    {"accel", 0, -kLargestLength, kLargestLength, 0, "the change of that change at a constraint"},
    {"offset", 0, -kLargestLength, kLargestLength, 0, "what is added to every value"},
    {"delay", 0, 0, kLargestFrames, 0, "a key's frames after the one before"},
};
// A curve, or a key of one, is a channel of an animation or a path of a
// belt, one of a vector curve's "all", "x", "y" and "z", or a child of
// either; only curves and their keys stand there.
const Picture::DocumentTable kCurveTable("curve",
                                         {"*.animation.*", "*.animation.*.*", "*.animation.*.*.*",
                                          "*.batch[type=belt].parameter.*", "*.batch[type=belt].parameter.*.*",
                                          "*.batch[type=belt].parameter.*.*.*", "*.parts[type=belt].parameter.*",
                                          "*.parts[type=belt].parameter.*.*", "*.parts[type=belt].parameter.*.*.*"},
                                         kCurveNumbers);
// clang-format on

// Value 0 of the attribute, 0 when left out.
float floatOf(const Nml::Element& element, const char* name, int32_t n = 0)
{
    // A missing attribute and an unreadable one both give 0, so a caller that must tell a missing
    // number from a zero looks for the attribute itself first.
    const Nml::Attribute* attribute = element.findAttribute(name, n);
    float value = 0.0f;
    return attribute && Picture::readNumber(*attribute, 0, kCurveTable, value) ? value : 0.0f;
}

int32_t intOf(const Nml::Attribute& attribute, int32_t otherwise)
{
    int32_t value = otherwise;
    return Picture::readNumber(attribute, 0, kCurveTable, value) ? value : otherwise;
}

int32_t degreeAt(const Array2D<int32_t>& degrees, int32_t i)
{
    // Keys past the end of a short array get straight pieces.
    return i < degrees.count() ? *degrees.element(i) : 1;
}

// A constraint point at exactly that time replaces what continuity gives.
void applyPointsAt(const CurveConstraints& constraints, float time, float& velocity, float& acceleration)
{
    // The exact comparison works for curves read from documents, whose key and point times are
    // whole frames, exact in a float up to 2^24. A point that sets only the velocity keeps the
    // neighbour's acceleration. Of two points at the same time the later one wins.
    for (int32_t n = 0; n < constraints.count; ++n) {
        const CurveConstraints::Point& point = constraints.point(n);
        if (point.time != time) {
            continue;
        }
        if (point.velocity.set) {
            velocity = point.velocity.value;
        }
        if (point.acceleration.set) {
            acceleration = point.acceleration.value;
        }
    }
}

// The two points of the builders, the second used only with a count of 2.
CurveConstraints points(int32_t count, float t1, float t2)
{
    CurveConstraints constraints;
    constraints.count = count;
    constraints.point(0).time = t1;
    constraints.point(1).time = t2;
    return constraints;
}

} // namespace

void Curve::setKeyCount(int32_t n)
{
    // A single key has no next value to run to, so it is not kept. Code that indexes keyCount() -
    // 2 relies on this.
    if (n < 2) {
        mKeys.clear();
        return;
    }
    mKeys.setSize(n);
    // The last key is never solved, and solve reads it as standing still, so its coefficients must
    // be back at 0.
    for (int32_t i = 0; i < n; ++i) {
        *mKeys.element(i) = CurveSegment();
    }
}

void Curve::setKey(int32_t i, float value, float delay)
{
    CurveSegment& segment = *mKeys.element(i);
    segment.keyValue = value;
    // Times are running sums: delays 10, 20 and 5 give 10, 30 and 35. Key 0 covers 0 to 10 and key
    // 1 covers 10 to 30, so the length is 30 and the last delay adds nothing to it.
    segment.time = delay + (i > 0 ? mKeys.element(i - 1)->time : 0.0f);
}

void Curve::solveSegment(int32_t degree, int32_t i, const CurveConstraints& constraints)
{
    if (i + 1 >= keyCount()) {
        return;
    }
    // Pieces are solved in curve time, not in time since their key.
    const float startTime = i > 0 ? mKeys.element(i - 1)->time : 0.0f;
    mKeys.element(i)->solve(degree, startTime, mKeys.element(i + 1)->keyValue, constraints);
}

void Curve::solveSegmentFrom(int32_t degree, int32_t i, float time, float velocity, float acceleration)
{
    // A new CurveConstraints already counts one point, so filling point 0 is enough.
    CurveConstraints constraints;
    CurveConstraints::Point& point = constraints.point(0);
    point.time = time;
    point.velocity = velocity;
    // A quadratic has one equation left after its two ends and the pinned cubic term, and the
    // segment takes an acceleration before a velocity. Setting both would lose the velocity and
    // put a kink in the joint.
    if (degree > 2) {
        point.acceleration = acceleration;
    }
    solveSegment(degree, i, constraints);
}

void Curve::solve(const Array2D<int32_t>& degrees, const CurveConstraints& constraints)
{
    // With degree 2, no constraints, values 0, 10, 0 and delays 10, 10, key 0 has too few
    // equations for a parabola and becomes the line t. Key 1 starts at time 10 with velocity 1 and
    // must reach 0 at time 20, which gives 10 + (t - 10) - 0.2 (t - 10)^2.
    const int32_t n = keyCount();
    if (n < 2) {
        return;
    }
    // The first key whose piece ends at or after every constraint point;
    // points beyond the whole curve leave the last key, so the pieces are
    // solved backwards from a standstill at the end.
    int32_t first = n - 1;
    // A point exactly at a key's time belongs to the piece ending there. With key times 10, 30 and
    // 35, points at 5 and 12 choose key 1.
    for (int32_t i = 0; i < n; ++i) {
        bool coversAll = true;
        for (int32_t p = 0; p < constraints.count; ++p) {
            if (mKeys.element(i)->time < constraints.point(p).time) {
                coversAll = false;
            }
        }
        if (coversAll) {
            first = i;
            break;
        }
    }
    solveSegment(degreeAt(degrees, first), first, constraints);

    for (int32_t j = first + 1; j < n; ++j) {
        const CurveSegment& before = *mKeys.element(j - 1);
        const float time = before.time;
        float velocity = before.velocity(time);
        float acceleration = before.acceleration(time);
        applyPointsAt(constraints, time, velocity, acceleration);
        solveSegmentFrom(degreeAt(degrees, j), j, time, velocity, acceleration);
    }
    // Backwards the joint is the end of piece j, so the point fixes how the piece finishes, and
    // its velocity at the start is whatever results.
    for (int32_t j = first - 1; j >= 0; --j) {
        const CurveSegment& after = *mKeys.element(j + 1);
        const float time = mKeys.element(j)->time;
        float velocity = after.velocity(time);
        float acceleration = after.acceleration(time);
        applyPointsAt(constraints, time, velocity, acceleration);
        solveSegmentFrom(degreeAt(degrees, j), j, time, velocity, acceleration);
    }
}

void Curve::build(const CurveConstraints& constraints, const Array2D<int32_t>& degrees, const Array2D<float>& values,
                  const Array2D<float>& delays)
{
    const int32_t n = values.count();
    if (n < 2) {
        if (n == 1) {
            setConstant(*values.element(0));
        }
        return;
    }
    setKeyCount(n);
    for (int32_t i = 0; i < n; ++i) {
        setKey(i, *values.element(i), i < delays.count() ? *delays.element(i) : 0.0f);
    }
    // Every key must be set by now, since a piece needs the next key's value and the previous
    // key's time.
    solve(degrees, constraints);
}

void Curve::buildValueVelocity(float t1, float value, float t2, float velocity, const Array2D<int32_t>& degrees,
                               const Array2D<float>& values, const Array2D<float>& delays)
{
    // The order of the points counts when not all equations fit: a quadratic first piece uses the
    // value at t1 and drops the velocity at t2.
    CurveConstraints constraints = points(2, t1, t2);
    constraints.point(0).value = value;
    constraints.point(1).velocity = velocity;
    build(constraints, degrees, values, delays);
}

void Curve::buildVelocityVelocity(float t1, float velocity1, float t2, float velocity2,
                                  const Array2D<int32_t>& degrees, const Array2D<float>& values,
                                  const Array2D<float>& delays)
{
    // With equal times the two velocity equations have the same coefficients, and a cubic falls
    // back to a quadratic.
    CurveConstraints constraints = points(2, t1, t2);
    constraints.point(0).velocity = velocity1;
    constraints.point(1).velocity = velocity2;
    build(constraints, degrees, values, delays);
}

void Curve::buildVelocityAccel(float t1, float velocity, float t2, float acceleration,
                               const Array2D<int32_t>& degrees, const Array2D<float>& values,
                               const Array2D<float>& delays)
{
    // Here t1 and t2 may be equal; both at 0 fix how the curve starts.
    CurveConstraints constraints = points(2, t1, t2);
    constraints.point(0).velocity = velocity;
    constraints.point(1).acceleration = acceleration;
    build(constraints, degrees, values, delays);
}

void Curve::buildValue(float t1, float value, const Array2D<int32_t>& degrees, const Array2D<float>& values,
                       const Array2D<float>& delays)
{
    // A cubic first piece has only three equations with this and is solved as a quadratic.
    CurveConstraints constraints = points(1, t1, 0.0f);
    constraints.point(0).value = value;
    build(constraints, degrees, values, delays);
}

void Curve::buildVelocity(float t1, float velocity, const Array2D<int32_t>& degrees, const Array2D<float>& values,
                          const Array2D<float>& delays)
{
    CurveConstraints constraints = points(1, t1, 0.0f);
    constraints.point(0).velocity = velocity;
    build(constraints, degrees, values, delays);
}

void Curve::read(const Nml::Element& element)
{
    const int32_t n = element.childCount();
    if (n == 1) {
        // The keys go too, so that a one-key component of a vector curve
        // replaces the keys its "all" child gave.
        setKeyCount(0);
        setConstant(floatOf(*element.child(0), "value"));
        return;
    }
    CurveConstraints constraints;
    Array2D<int32_t> degrees(n);
    for (int32_t i = 0; i < n; ++i) {
        *degrees.element(i) = 1;
    }
    // Constraints are read only when the curve itself has a degree. Otherwise the default point
    // sets nothing, and a curved first piece falls back to a line.
    if (const Nml::Attribute* degree = element.findAttribute("degree")) {
        for (int32_t i = 0; i < n; ++i) {
            *degrees.element(i) = intOf(*degree, 1);
        }
        // The p-th value, velocity and accel belong to the p-th time, and times beyond the limit
        // are ignored. A time with no numbers still counts when the first piece is chosen.
        const int32_t times = element.attributeCount("time");
        constraints.count = times < CurveConstraints::kMaxPoints ? times : CurveConstraints::kMaxPoints;
        for (int32_t p = 0; p < constraints.count; ++p) {
            CurveConstraints::Point& point = constraints.point(p);
            point.time = static_cast<float>(intOf(*element.findAttribute("time", p), 0));
            // Presence is tested because a written 0 constrains the curve and a missing value does
            // not.
            if (element.findAttribute("value", p)) {
                point.value = floatOf(element, "value", p);
            }
            if (element.findAttribute("velocity", p)) {
                point.velocity = floatOf(element, "velocity", p);
            }
            if (element.findAttribute("accel", p)) {
                point.acceleration = floatOf(element, "accel", p);
            }
        }
    }
    setKeyCount(n);
    if (n >= 2) {
        for (int32_t i = 0; i < n; ++i) {
            const Nml::Element& key = *element.child(i);
            const Nml::Attribute* delay = key.findAttribute("delay");
            setKey(i, floatOf(key, "value"), delay ? static_cast<float>(intOf(*delay, 0)) : 0.0f);
            // A key's own degree overrides the curve's for the piece that starts there.
            if (const Nml::Attribute* degree = key.findAttribute("degree")) {
                *degrees.element(i) = intOf(*degree, 1);
            }
        }
        solve(degrees, constraints);
    }
    // Without the attribute, an offset from an earlier read stays.
    if (element.findAttribute("offset")) {
        mOffset = floatOf(element, "offset");
    }
}

float Curve::length() const
{
    return mKeys.element(keyCount() - 2)->time;
}

int32_t Curve::locate(float t, float& wrapped) const
{
    const float l = length();
    if (!(l > 0.0f)) {
        return -1;
    }
    // The offset shifts time: with length 30 and offset 5, time 28 becomes 33 and wraps to 3.
    wrapped = GameMath::wrap(t + mOffset, l);
    for (int32_t i = 0; i < keyCount(); ++i) {
        // At a joint the later piece is chosen: with ends 10 and 30, time 10 gives key 1. A piece
        // of no length is passed over, as it ends where it starts.
        if (mKeys.element(i)->time > wrapped) {
            return i;
        }
    }
    // Only a negative time that rounds up to the length itself (or a time
    // that is no number) gets here.
    return keyCount() - 2;
}

float Curve::evaluate(float t, float (CurveSegment::*atPiece)(float) const, float (Curve::*atEnd)() const,
                      float withoutKeys, float withoutLength) const
{
    if (keyCount() == 0) {
        return withoutKeys;
    }
    float w = 0.0f;
    const int32_t i = locate(t, w);
    if (i < 0) {
        return withoutLength;
    }
    // Wrapped time 0 is both the start and the end of a round. With length 30, time 30 reads the
    // end and time 0 the start. The test on t leaves out the offset, so offset 5 reads the end at
    // time 25.
    if (t > 0.0f && w == 0.0f) {
        return (this->*atEnd)();
    }
    return (mKeys.element(i)->*atPiece)(w);
}

float Curve::value(float t) const
{
    // Arguments are evaluated before evaluate can check for keys, so the first key is read only if
    // there is one.
    return evaluate(t, &CurveSegment::value, &Curve::endValue, mConstant,
                    keyCount() > 0 ? mKeys.element(0)->keyValue : 0.0f);
}

float Curve::velocity(float t) const
{
    return evaluate(t, &CurveSegment::velocity, &Curve::endVelocity, 0.0f, 0.0f);
}

float Curve::acceleration(float t) const
{
    return evaluate(t, &CurveSegment::acceleration, &Curve::endAcceleration, 0.0f, 0.0f);
}

float Curve::endValue() const
{
    return keyCount() == 0 ? mConstant : mKeys.element(keyCount() - 1)->keyValue;
}

float Curve::endVelocity() const
{
    if (keyCount() == 0) {
        return 0.0f;
    }
    // The last piece belongs to the second-to-last key, whose time is where that piece ends.
    const CurveSegment& last = *mKeys.element(keyCount() - 2);
    return last.velocity(last.time);
}

float Curve::endAcceleration() const
{
    if (keyCount() == 0) {
        return 0.0f;
    }
    const CurveSegment& last = *mKeys.element(keyCount() - 2);
    return last.acceleration(last.time);
}

void Curve::scale(float x)
{
    // Value, velocity and acceleration are linear in the coefficients, so nothing needs solving
    // again.
    for (int32_t i = 0; i < keyCount(); ++i) {
        mKeys.element(i)->scale(x);
    }
    mConstant *= x;
}
