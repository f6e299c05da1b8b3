/*
 * Does component-wise float arithmetic on two to four components, mostly in place: the compound
 * operators return the object so that they chain, and the set functions overwrite it. Lengths
 * build on each other, from squareLength through the root in length to normalize, so comparing
 * squared lengths saves the root. Nothing here checks ranges or keeps a vector at unit length;
 * that is up to the caller.
 */
#pragma once

#include "Tarvik/Math/Functions.h"

namespace Tarvik {
namespace Math {

// Plain single-precision values. Default construction leaves them unset.
class Vector2 {
public:
    Vector2() = default;
    Vector2(float ax, float ay) : x(ax), y(ay) {}

    void set(float ax, float ay) { x = ax; y = ay; }
    void setSub(const Vector2& a, const Vector2& b) { x = a.x - b.x; y = a.y - b.y; }
    Vector2& operator+=(const Vector2& v) { x += v.x; y += v.y; return *this; }
    Vector2& operator*=(float s) { x *= s; y *= s; return *this; }
    float squareLength() const { return x * x + y * y; }
    float length() const { return Math::sqrt(squareLength()); }
    // The length must not be zero: 1 / 0 gives infinity, and infinity times a zero component is
    // NaN. (3, 4) has length 5 and becomes about (0.6, 0.8).
    void normalize() { *this *= 1.f / length(); }

    float x, y;
};

class Vector3 {
public:
    Vector3() = default;
    Vector3(float ax, float ay, float az) : x(ax), y(ay), z(az) {}
    // Explicit, so a lone float never turns into a vector unasked.
    explicit Vector3(float a) : x(a), y(a), z(a) {}

    void set(float ax, float ay, float az) { x = ax; y = ay; z = az; }
    Vector3& operator=(float a) { x = y = z = a; return *this; }

    Vector3& operator+=(const Vector3& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3& operator-=(const Vector3& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3& operator+=(float a) { x += a; y += a; z += a; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3& operator*=(const Vector3& v) { x *= v.x; y *= v.y; z *= v.z; return *this; }

    void setSub(const Vector3& a, const Vector3& b) { x = a.x - b.x; y = a.y - b.y; z = a.z - b.z; }
    void setMul(const Vector3& a, const Vector3& b) { x = a.x * b.x; y = a.y * b.y; z = a.z * b.z; }
    void setCross(const Vector3& a, const Vector3& b)
    {
        // The locals let this be a or b itself: storing x at once would spoil the terms for y and
        // z. (1, 0, 0) x (0, 1, 0) gives (0, 0, 1).
        float cx = a.y * b.z - a.z * b.y;
        float cy = a.z * b.x - a.x * b.z;
        float cz = a.x * b.y - a.y * b.x;
        x = cx; y = cy; z = cz;
    }
    void madd(const Vector3& v, float s) { x += v.x * s; y += v.y * s; z += v.z * s; }

    float dot(const Vector3& v) const { return x * v.x + y * v.y + z * v.z; }
    float squareLength() const { return x * x + y * y + z * z; }
    float length() const { return Math::sqrt(squareLength()); }
    void normalize() { *this *= 1.f / length(); }

    // Works per component, so the result may equal neither input: (1, 5, 2) with (3, 4, 2) gives
    // (3, 5, 2).
    void max(const Vector3& v) { x = Math::max(x, v.x); y = Math::max(y, v.y); z = Math::max(z, v.z); }
    void min(const Vector3& v) { x = Math::min(x, v.x); y = Math::min(y, v.y); z = Math::min(z, v.z); }

    float x, y, z;
};

class Vector4 {
public:
    Vector4() = default;
    Vector4(float ax, float ay, float az, float aw) : x(ax), y(ay), z(az), w(aw) {}
    explicit Vector4(float a) : x(a), y(a), z(a), w(a) {}
    // With w = 1 the vector counts as a point, so a matrix's translation column applies to it.
    explicit Vector4(const Vector3& v) : x(v.x), y(v.y), z(v.z), w(1.f) {}

    void set(float ax, float ay, float az, float aw) { x = ax; y = ay; z = az; w = aw; }
    // Counts floats on from x, so the members must stay adjacent and in this order; i must be 0 to
    // 3 and is not checked.
    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }

    float x, y, z, w;
};

} // namespace Math
} // namespace Tarvik
