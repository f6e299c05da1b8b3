/*
 * Stateless arithmetic for curves, angles, planes and grid walks, with results handed back by
 * value or through output references. The vector curves are built from the same interpolation
 * steps as the scalar ones, and quadrant relies on withinTurn to tame its input. The two spirals
 * turn a running index into a position by walking or peeling off whole rings.
 */
#include "picture/math/GameMath.h"

#include "Tarvik/Math/Matrix.h"

#include <cmath>

namespace GameMath {

namespace Math = Tarvik::Math;

// 5 gives 8. An n above 2^30 gets 2^30, the largest power of two an int32_t holds.
int32_t nextPowerOfTwo(int32_t n)
{
    int32_t power = 1;
    // Stops at 2^30 so that a huge n cannot overflow into a loop forever.
    while (power < n && power < (1 << 30)) {
        power *= 2;
    }
    return power;
}

float lerp(float t, float a, float b)
{
    // t is not clamped: values outside 0 .. 1 extrapolate beyond a and b.
    return (1.0f - t) * a + t * b;
}

void lerpVector(Vector3& out, float t, const Vector3& a, const Vector3& b)
{
    // Built in a local so that out may be the same vector as a or b.
    Vector3 result = a;
    result *= 1.0f - t;
    result.madd(b, t);
    out = result;
}

float bezier(float t, float a, float b, float c)
{
    // Interpolates between two interpolated points, so b only pulls the curve: 0, 10, 0 at t = 0.5
    // gives 5, not 10.
    return lerp(t, lerp(t, a, b), lerp(t, b, c));
}

void bezierVector(Vector3& out, float t, const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 ab, bc;
    lerpVector(ab, t, a, b);
    lerpVector(bc, t, b, c);
    lerpVector(out, t, ab, bc);
}

float bezierDerivative(float t, float a, float b, float c)
{
    // The slope runs from 2 (b - a) at t = 0 to 2 (c - b) at t = 1.
    return 2.0f * t * (a - 2.0f * b + c) - 2.0f * (a - b);
}

void bezierDerivativeVector(Vector3& out, float t, const Vector3& a, const Vector3& b, const Vector3& c)
{
    out.set(bezierDerivative(t, a.x, b.x, c.x), bezierDerivative(t, a.y, b.y, c.y),
            bezierDerivative(t, a.z, b.z, c.z));
}

bool isNearOne(float x)
{
    return (x - 1.0f) * (x - 1.0f) < 0.0001f;
}

bool isNearOneVector(const Vector3& v)
{
    return isNearOne(v.x) && isNearOne(v.y) && isNearOne(v.z);
}

float wrap(float a, float b)
{
    // Written as a negation so that a NaN period also ends here.
    if (!(b > 0.0f)) {
        return 0.0f;
    }
    // fmod of the exact float inputs is exact, so no stepping loop (which
    // could stall once d no longer changes in floating point) is needed;
    // only the upward step of a negative time rounds, once, to a float.
    double r = std::fmod(static_cast<double>(a), static_cast<double>(b));
    if (r < 0.0) {
        r += static_cast<double>(b);
    }
    // A negative multiple of b leaves -0.0, which compares equal to zero and comes out as plain 0.
    return r == 0.0 ? 0.0f : static_cast<float>(r);
}

float softLimit(float x, float limit, float half)
{
    return x * limit / (Math::abs(x) + half);
}

float saturation(float x, float limit, float half)
{
    // Without this, x = 0 would divide zero by zero.
    if (half == 0.0f) {
        return limit;
    }
    return x * (x * limit) / (half * half + x * x);
}

int32_t quadrant(float angle)
{
    // Within one turn first, so that no angle the data gives leaves the int
    // range.
    const int32_t degrees = static_cast<int32_t>(withinTurn(angle)) % 360 + 360;
    // The added turn makes negatives positive (-10 becomes 350, quarter 3) and lifts 10 to 370,
    // quarter 4, which the last modulo brings back to 0.
    return degrees / 90 % 4;
}

float withinTurn(float angle)
{
    return std::isfinite(angle) ? std::fmod(angle, 360.0f) : 0.0f;
}

void rotateQuarterTurns(int32_t& outX, int32_t& outY, int32_t x, int32_t y, int32_t n)
{
    // The double modulo maps negative counts to 0 .. 3: -1 becomes three turns.
    for (int32_t turns = (n % 4 + 4) % 4; turns > 0; --turns) {
        const int32_t turned = -y;
        y = x;
        x = turned;
    }
    outX = x;
    outY = y;
}

void directionFromAngles(Vector3& out, float yaw, float pitch)
{
    const float c = Math::cos(pitch);
    out.set(c * Math::cos(yaw), c * Math::sin(yaw), Math::sin(pitch));
}

// Not the inverse of directionFromAngles, which has z up. Here (1, 0, 0) gives yaw 90, and an
// upward direction gives a negative pitch.
void anglesFromDirection(float& outPitch, float& outYaw, const Vector3& v)
{
    outYaw = Math::atan2(v.x, v.z);
    outPitch = -Math::atan2(v.y, Math::sqrt(v.x * v.x + v.z * v.z));
}

void rotateByAngles(Vector3& out, const Vector3& in, float ax, float ay, float az)
{
    Math::Matrix33 rotation;
    rotation.setIdentity();
    rotation.rotateY(ay);
    rotation.rotateX(ax);
    rotation.rotateZ(az);
    // A copy, so that out and in may be the same vector.
    const Vector3 p = in;
    out.set(rotation(0, 0) * p.x + rotation(0, 1) * p.y + rotation(0, 2) * p.z,
            rotation(1, 0) * p.x + rotation(1, 1) * p.y + rotation(1, 2) * p.z,
            rotation(2, 0) * p.x + rotation(2, 1) * p.y + rotation(2, 2) * p.z);
}

bool planeNormal(Vector3& out, const Vector3& p0, const Vector3& p1, const Vector3& p2)
{
    Vector3 u, v;
    u.setSub(p1, p0);
    v.setSub(p2, p0);
    out.setCross(u, v);
    // Tested before normalize, which has no direction to scale in a zero vector. The test is
    // exact, so nearly collinear points still yield a normal.
    if (out.squareLength() == 0.0f) {
        return false;
    }
    out.normalize();
    return true;
}

bool triangleNormal(Vector3& out, const FixedArray<Vector3, 3>& triangle)
{
    return planeNormal(out, *triangle.element(0), *triangle.element(1), *triangle.element(2));
}

float planeSide(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c)
{
    Vector3 u, v, normal, d;
    u.setSub(b, a);
    v.setSub(c, a);
    normal.setCross(u, v);
    d.setSub(point, a);
    // The normal keeps its length, so this is the distance scaled by twice the triangle's area:
    // use the sign, or compare values for one triangle only.
    return d.dot(normal);
}

void diamondSpiral(int32_t& outX, int32_t& outY, int32_t x, int32_t y, int32_t n)
{
    int32_t u = 0;
    int32_t v = 0;
    for (int32_t i = 0; i < n; ++i) {
        if (u > 0 && v >= 0) {
            --u;
            ++v;
        } else if (u <= 0 && v > 0) {
            --u;
            --v;
        } else if (u < 0 && v <= 0) {
            ++u;
            --v;
        } else {
            // The last side of a ring reaches the axis and steps outward in one iteration, so no
            // cell repeats: (0, -1) goes straight to (2, 0).
            if (u >= 0 && v < 0) {
                ++u;
                ++v;
            }
            if (v == 0) {
                ++u; // out to the next ring
            }
        }
    }
    outX = x + u;
    outY = y + v;
}

namespace {

void hexRingPoint(Vector2& out, int32_t r, int32_t p)
{
    const float s = Math::sqrt(3.0f);
    // Tested first because the p > 2 * r branch would also match. The second half of a ring is the
    // first mirrored through the centre, so only three sides are computed, each starting from the
    // previous corner.
    if (p > 3 * r) {
        hexRingPoint(out, r, p - 3 * r);
        out *= -1.0f;
    } else if (p > r && p <= 2 * r) {
        hexRingPoint(out, r, r);
        out.x += s * static_cast<float>(p - r);
    } else if (p > 2 * r) {
        hexRingPoint(out, r, 2 * r);
        out.x += s / 2.0f * static_cast<float>(p - 2 * r);
        out.y += -1.5f * static_cast<float>(p - 2 * r);
    } else {
        out.set(s / 2.0f * static_cast<float>(p) - s * static_cast<float>(r), 1.5f * static_cast<float>(p));
    }
}

} // namespace

void hexSpiralPoint(Vector2& out, int32_t n)
{
    int32_t r = 0;
    int32_t p = n;
    // The centre must skip the loop, which would take it for ring 1 with p = -1. Otherwise whole
    // rings are peeled off: n = 8 loses 1, then 6, leaving r = 2, p = 1.
    if (n != 0) {
        while (6 * r <= p) {
            p -= r == 0 ? 1 : 6 * r;
            ++r;
        }
    }
    hexRingPoint(out, r, p);
}

} // namespace GameMath
