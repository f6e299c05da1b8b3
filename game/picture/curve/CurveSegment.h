#pragma once

#include "foundation/containers/FixedArray.h"

#include <cstdint>

// What a curve's first solved piece must meet beside its two end values: up
// to two points, each with any of a value, a velocity and an acceleration.
class CurveConstraints {
public:
    // A number that may be left unset.
    struct Optional {
        float value = 0.0f;
        bool set = false;

        Optional& operator=(float x)
        {
            value = x;
            set = true;
            return *this;
        }
    };

    struct Point {
        float time = 0.0f;
        Optional value;
        Optional velocity;
        Optional acceleration;
    };

    static constexpr int32_t kMaxPoints = 2;

    // Only the points below the count are used.
    int32_t count = 1;
    FixedArray<Point, kMaxPoints> points;

    Point& point(int32_t i) { return *points.element(i); }
    const Point& point(int32_t i) const { return *points.element(i); }
};

// One key of a curve and the cubic piece that starts at it, a0 + a1 t +
// a2 t^2 + a3 t^3 in curve time. An unsolved piece reads as its key value.
class CurveSegment {
public:
    float value(float t) const;
    float velocity(float t) const;
    float acceleration(float t) const;
    // The coefficients and the key value times x.
    void scale(float x);

    // Solves the piece from startTime (value: the key's) to the key's own
    // time (value: endValue). Degree 1 and 2 pin a3 (and a2) to 0; the rest
    // of the four equations come from the constraint points in order. Where
    // they do not fix the cubic (too few, or dependent equations), the next
    // lower degree is solved instead, and a piece of no length stays at its
    // key value.
    void solve(int32_t degree, float startTime, float endValue, const CurveConstraints& constraints);

    bool solved = false;
    float a0 = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float a3 = 0.0f;
    // The end time of this key's piece: the sum of the delays up to this key.
    float time = 0.0f;
    // The value at the start of this key's piece.
    float keyValue = 0.0f;
};
