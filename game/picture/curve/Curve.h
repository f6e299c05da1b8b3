#pragma once

#include "foundation/containers/Array2D.h"
#include "picture/curve/CurveSegment.h"

#include <cstdint>

namespace Nml {
class Element;
}

// A scalar function of time in frames, made of one cubic piece per key and
// repeating over its length (the time of the second-to-last key; the last
// key only gives the end value). Solved once when built or read; evaluation
// wraps the time and evaluates one polynomial. Without keys it is a constant.
class Curve {
public:
    Curve() : mConstant(0.0f), mOffset(0.0f) {}
    Curve(const Curve&) = delete;
    Curve& operator=(const Curve&) = delete;

    void setConstant(float x) { mConstant = x; }
    float constant() const { return mConstant; }
    float offset() const { return mOffset; }

    // Below 2 the curve has no keys; otherwise n new, unsolved keys.
    void setKeyCount(int32_t n);
    int32_t keyCount() const { return mKeys.count(); }
    const CurveSegment& key(int32_t i) const { return *mKeys.element(i); }
    // Keys are set in increasing order: each time adds to the previous one.
    void setKey(int32_t i, float value, float delay);

    void solveSegment(int32_t degree, int32_t i, const CurveConstraints& constraints);
    // One constraint point at that time with the velocity, and with the
    // acceleration too for a cubic.
    void solveSegmentFrom(int32_t degree, int32_t i, float time, float velocity, float acceleration);
    // Solves the first piece that covers every constraint point from the
    // constraints, then every other piece outwards from it for value,
    // velocity and acceleration continuous at the joints.
    void solve(const Array2D<int32_t>& degrees, const CurveConstraints& constraints);
    // With fewer than two values only the constant is set.
    void build(const CurveConstraints& constraints, const Array2D<int32_t>& degrees, const Array2D<float>& values,
               const Array2D<float>& delays);

    // Two constraint points, or one, then build.
    void buildValueVelocity(float t1, float value, float t2, float velocity, const Array2D<int32_t>& degrees,
                            const Array2D<float>& values, const Array2D<float>& delays);
    void buildVelocityVelocity(float t1, float velocity1, float t2, float velocity2, const Array2D<int32_t>& degrees,
                               const Array2D<float>& values, const Array2D<float>& delays);
    void buildVelocityAccel(float t1, float velocity, float t2, float acceleration, const Array2D<int32_t>& degrees,
                            const Array2D<float>& values, const Array2D<float>& delays);
    void buildValue(float t1, float value, const Array2D<int32_t>& degrees, const Array2D<float>& values,
                    const Array2D<float>& delays);
    void buildVelocity(float t1, float velocity, const Array2D<int32_t>& degrees, const Array2D<float>& values,
                       const Array2D<float>& delays);

    // A curve element: its children are the keys, whatever their names.
    void read(const Nml::Element& element);

    // At each positive whole multiple of the length a curve reads its end.
    // A curve of no length reads as its first key, standing still.
    float value(float t) const;
    float velocity(float t) const;
    float acceleration(float t) const;
    float endValue() const;
    float endVelocity() const;
    float endAcceleration() const;

    // Keys and constant times x. Readers of percentages scale by 100 before
    // reading and by 0.01 after, so an earlier constant survives a document
    // that gives none.
    void scale(float x);

private:
    // The piece for time t, with the wrapped time; -1 without length.
    int32_t locate(float t, float& wrapped) const;
    float length() const;
    // The steps the three evaluations share: without keys, without length,
    // at a positive multiple of the length, and inside a piece.
    float evaluate(float t, float (CurveSegment::*atPiece)(float) const, float (Curve::*atEnd)() const,
                   float withoutKeys, float withoutLength) const;

    Array2D<CurveSegment> mKeys;
    float mConstant;
    float mOffset;
};
