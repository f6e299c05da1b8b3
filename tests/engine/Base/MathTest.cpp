/*
 * Checks the integer helpers, the scalar functions in degrees, and the matrix classes of
 * Tarvik::Math. The matrix tests build a transform by chained calls, apply it to a point and
 * compare with a result worked out by hand, or build the same transform in two ways and compare
 * the elements. Together they pin the conventions callers depend on: a later call acts first on
 * the point, a viewer looks down minus z, and depth runs from 0 at the near plane to 1 at the far
 * one.
 */
#include "Tarvik/Math/Functions.h"
#include "Tarvik/Math/Matrix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace Tarvik::Math;

TEST(MathIntegers, NextPrimeIsTheSmallestGreaterPrime)
{
    // The result is strictly greater than n, so the prime 3 gives 5, and anything below 2 gives 2.
    // The largest input here is 2147483629, whose answer is the largest int; above that no int
    // could hold the next prime.
    struct Case {
        int n, expected;
    } cases[] = {
        {-5, 2}, {0, 2}, {1, 2}, {2, 3}, {3, 5}, {9972, 9973}, {9973, 10007}, {10007, 10009},
        {2147483628, 2147483629}, {2147483629, 2147483647}, {-2147483647 - 1, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(nextPrime(c.n), c.expected) << "n = " << c.n;
    }
}

TEST(MathIntegers, IntegerSqrtIsTheCeiling)
{
    // 46340 squared is 2147395600, the last square an int can hold. One more already needs 46341,
    // whose own square does not fit, so the function cannot find its answer by squaring candidates
    // in int.
    struct Case {
        int n, expected;
    } cases[] = {
        {0, 0}, {1, 1}, {2, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4},
        {46340 * 46340, 46340}, {46340 * 46340 + 1, 46341}, {2147483647, 46341},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(integerSqrt(c.n), c.expected) << "n = " << c.n;
    }
    // The defining property over a sweep, the top of the range included.
    for (long long n = 2147483647LL - 300000; n <= 2147483647LL; n += 997) {
        // Held in 64 bits because 46341 * 46341 is 2147488281, past the range of int.
        long long r = integerSqrt(static_cast<int>(n));
        EXPECT_GE(r * r, n);
        // With the line above this pins the ceiling: r is large enough and r - 1 is not.
        EXPECT_LT((r - 1) * (r - 1), n);
    }
}

TEST(MathIntegers, WriteHexWritesExactlyTheDigits)
{
    struct Case {
        unsigned value;
        int digits;
        const char* expected;
    } cases[] = {
        {31, 4, "001F"}, {0xDEADBEEF, 8, "DEADBEEF"}, {0x1234, 2, "34"}, {0, 1, "0"},
    };
    for (const Case& c : cases) {
        char buffer[12];
        // The filler shows where writing stopped: no terminator may follow the digits, since
        // callers can write into the middle of a text.
        std::memset(buffer, '*', sizeof(buffer));
        EXPECT_EQ(writeHex(buffer, c.value, c.digits), c.digits);
        EXPECT_EQ(std::string(buffer, c.digits), c.expected);
        EXPECT_EQ(buffer[c.digits], '*') << "wrote past its digits";
    }
    char pair[2];
    // Where char is signed this byte is negative; sign extension must not leak into the digits.
    writeHexByte(pair, static_cast<char>(0x83));
    EXPECT_EQ(std::string(pair, 2), "83");
}

TEST(MathScalars, MinMaxAndAngles)
{
    // Qualified because <cmath> may also put its own sin, tan and atan2 into the global namespace.
    EXPECT_EQ(Tarvik::Math::max(2.f, 1.f), 2.f);
    EXPECT_EQ(Tarvik::Math::min(2.f, 1.f), 1.f);
    // Equal arguments: max returns b, visible through the sign of zero.
    EXPECT_TRUE(std::signbit(Tarvik::Math::max(0.f, -0.f)));
    EXPECT_NEAR(Tarvik::Math::sin(90.f), 1.f, 1e-6f);
    EXPECT_NEAR(Tarvik::Math::atan2(1.f, -1.f), 135.f, 1e-4f);
}

namespace {

// Compares each component on its own, so a failure names the axis that is off.
void expectNear(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

} // namespace

TEST(MathMatrix, RotationsAndOrderOfOperations)
{
    Matrix34 m;
    m.setIdentity();
    m.rotateZ(90.f);
    Vector3 p;
    m.transform(&p, Vector3(1, 0, 0));
    expectNear(p, 0, 1, 0);

    // translate then rotate: the rotation acts first on the point.
    m.setIdentity();
    // Each call multiplies on the right. The point (1, 0, 0) first turns to (0, 0, -1) and is then
    // moved to (10, 20, 29).
    m.translate(Vector3(10, 20, 30));
    m.rotateY(90.f);
    m.transform(&p, Vector3(1, 0, 0));
    expectNear(p, 10, 20, 29); // R_y(90) maps x to -z

    m.rotateX(90.f);
    m.transform(&p, Vector3(0, 1, 0));
    // R_x(90) maps y to z, then R_y(90) maps z to x.
    expectNear(p, 11, 20, 30);

    // scale acts before everything given earlier.
    Matrix34 s;
    s.setTranslation(1, 2, 3);
    s.scale(2, 3, 4);
    s.transform(&p, Vector3(1, 1, 1));
    // (1, 1, 1) is scaled to (2, 3, 4) and then moved by (1, 2, 3); the other order would give (4,
    // 9, 16).
    expectNear(p, 3, 5, 7);
}

TEST(MathMatrix, ProductsMatchTheChainedOperations)
{
    Matrix34 a;
    a.setIdentity();
    a.translate(Vector3(1, 2, 3));
    Matrix34 r;
    r.setIdentity();
    r.rotateZ(30.f);
    Matrix34 chained = a;
    chained.rotateZ(30.f);
    Matrix34 product = a;
    // Multiplies r in on the right, which is what rotateZ() does in place on the chained copy.
    product *= r;
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(product.m[i], chained.m[i], 1e-6f);
    }

    Matrix33 r33;
    r33.setIdentity();
    r33.rotateZ(30.f);
    Matrix34 linear = a;
    // A 3x3 factor changes the linear part and leaves the translation of a; r has no translation
    // of its own, so both products agree with the chained one.
    linear *= r33;
    for (int i = 0; i < 12; ++i) {
        EXPECT_NEAR(linear.m[i], chained.m[i], 1e-6f);
    }
}

TEST(MathMatrix, InverseRoundTrip)
{
    Matrix34 m;
    m.setIdentity();
    m.translate(Vector3(5, -3, 2));
    m.rotateX(20.f);
    m.rotateY(-35.f);
    // Uneven scaling means that the transpose of the linear part is not its inverse, so a shortcut
    // meant for pure rotations would fail here.
    m.scale(2, 0.5f, 3);
    Matrix34 inverse;
    inverse.setInverse(m);
    Matrix34 inPlace = m;
    inPlace.invert();
    // Compared exactly, so both ways must do the same arithmetic, and invert() must not read
    // elements it has already overwritten.
    EXPECT_EQ(inPlace, inverse);

    Vector3 p(1.5f, -2.f, 7.f), q, back;
    m.transform(&q, p);
    inverse.transform(&back, q);
    expectNear(back, p.x, p.y, p.z);

    Matrix33 n;
    n.setIdentity();
    n.rotateZ(40.f);
    n.rotateX(10.f);
    Matrix33 ni = n;
    ni.invert();
    Matrix33 id = n;
    id *= ni;
    for (int i = 0; i < 9; ++i) {
        // In a 3x3 matrix of nine elements, 0, 4 and 8 are the diagonal.
        EXPECT_NEAR(id.m[i], (i % 4 == 0) ? 1.f : 0.f, 1e-6f);
    }
}

TEST(MathMatrix, ViewTransformLooksDownMinusZ)
{
    Matrix34 v;
    v.setViewTransform(Vector3(0, 0, 5), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix34 expected;
    // Seen from z = 5, the world's origin lies 5 units ahead, at z = -5.
    expected.setTranslation(0, 0, -5);
    EXPECT_EQ(v, expected);
}

TEST(MathMatrix, PerspectiveDepthRunsFromNearToFar)
{
    Matrix44 p;
    p.setPerspectiveTransform(60.f, 800.f, 600.f, 1.f, 100.f, false);
    Vector4 out;
    p.transform(&out, Vector3(0, 0, -1));
    EXPECT_NEAR(out.z / out.w, 0.f, 1e-6f);
    p.transform(&out, Vector3(0, 0, -100));
    EXPECT_NEAR(out.z / out.w, 1.f, 1e-6f);
    // The w of a transformed point comes from its depth alone, with no constant part.
    EXPECT_EQ(p(3, 3), 0.f);
    // The angle is the vertical field of view; x is narrowed by 600 / 800 = 0.75 to keep the
    // proportions.
    EXPECT_NEAR(p(0, 0), p(1, 1) * 600.f / 800.f, 1e-6f);

    // The top edge of the field of view lands on y = 1.
    p.transform(&out, Vector3(0, Tarvik::Math::tan(30.f) * 10.f, -10.f));
    EXPECT_NEAR(out.y / out.w, 1.f, 1e-5f);

    // Projection x view equals the projection applied to the viewed point.
    Matrix44 pv = p;
    pv.multiplyViewTransform(Vector3(1, 2, 10), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Matrix34 view;
    view.setViewTransform(Vector3(1, 2, 10), Vector3(0, 0, 0), Vector3(0, 1, 0));
    Vector3 world(0.3f, -0.4f, 1.f), viewed;
    view.transform(&viewed, world);
    Vector4 a, b;
    pv.transform(&a, world);
    p.transform(&b, viewed);
    for (int i = 0; i < 4; ++i) {
        // Compared before the division by w, so a wrong common factor would show as well.
        EXPECT_NEAR(a[i], b[i], 1e-4f);
    }
}

TEST(MathMatrix, OrthographicCorners)
{
    // The far plane is given before the near one, and near maps to depth 0, far to 1. With bottom
    // 600 and top 0, the pixel row y = 0 lands on +1 and row 600 on -1.
    struct Case {
        float left, right, bottom, top, zFar, zNear;
        Vector3 point;
        Vector3 expected;
    } cases[] = {
        // The primitive renderer: pixels with y downwards, z = 1 nearest.
        {0, 800, 600, 0, 0, 1, Vector3(0, 0, 1), Vector3(-1, 1, 0)},
        {0, 800, 600, 0, 0, 1, Vector3(800, 600, 0), Vector3(1, -1, 1)},
        // The picture manager's virtual screen.
        {-1, 1, -0.75f, 0.75f, -1, 2, Vector3(-1, -0.75f, 2), Vector3(-1, -1, 0)},
        {-1, 1, -0.75f, 0.75f, -1, 2, Vector3(1, 0.75f, -1), Vector3(1, 1, 1)},
    };
    for (const Case& c : cases) {
        Matrix44 o;
        o.setOrthogonalTransform(c.left, c.right, c.bottom, c.top, c.zFar, c.zNear);
        Vector4 out;
        o.transform(&out, c.point);
        EXPECT_NEAR(out.x, c.expected.x, 1e-6f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-6f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-6f);
        // Exactly 1, so an orthographic result can be used without dividing by w.
        EXPECT_EQ(out.w, 1.f);
    }
}
