/*
 * Checks the game's scalar, angle, plane and spiral helpers against values worked out by hand.
 * Most tests walk a table and print the failing input; the others call a helper directly and
 * compare its output vector within a small tolerance. The helpers keep no state between calls that
 * the tests rely on, so the tests can run in any order.
 */
#include "picture/math/GameMath.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

void expectVector(const Vector3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(GameMathTest, WrapFoldsBothWaysIntoThePeriod)
{
    // The result lies in the period even for negative input: -60 + 360 = 300, and -15 + 30 = 15.
    // 1e9 is 30 * 33333333 + 10, hence 10. A period of 0 or below gives 0 instead of dividing by
    // it.
    const struct {
        float a, b, expected;
    } cases[] = {
        {0, 360, 0},    {420, 360, 60}, {-60, 360, 300}, {360, 360, 0},   {-360, 360, 0},
        {719, 360, 359}, {45, 30, 15},  {-15, 30, 15},   {1e9f, 30, 10},  {5, 0, 0},
        {5, -2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(GameMath::wrap(c.a, c.b), c.expected) << c.a << " mod " << c.b;
    }
    // A tiny negative time rounds up to the period itself, never above it.
    EXPECT_LE(GameMath::wrap(-1e-9f, 30), 30.0f);
}

TEST(GameMathTest, QuadrantsAndQuarterTurns)
{
    // A boundary belongs to the quadrant it opens, so 90 is already 1. Negative angles are wrapped
    // first: -91 becomes 269, which is quadrant 2. Infinity has no place within a turn and gives
    // 0.
    const struct {
        float angle;
        int32_t quadrant;
    } quadrants[] = {{0, 0}, {89.9f, 0}, {90, 1}, {180, 2}, {270, 3}, {359.9f, 3}, {360, 0}, {-10, 3}, {-90, 3},
                     {-91, 2}, {725, 0},
                     // Far past the int range: taken within one turn first
                     // (-2^31 is -128 degrees within its turn, 45 * 2^32 none).
                     {-2147483648.0f, 2}, {193273528320.0f, 0}, {INFINITY, 0}};
    for (const auto& c : quadrants) {
        EXPECT_EQ(GameMath::quadrant(c.angle), c.quadrant) << c.angle;
    }

    // The turn count is taken modulo 4, also below zero: -6 is the same as 2 turns, which takes
    // (1, 0) to (-1, 0).
    const struct {
        int32_t n, x, y;
    } turns[] = {{0, 1, 0}, {1, 0, 1}, {2, -1, 0}, {3, 0, -1}, {4, 1, 0}, {5, 0, 1}, {-1, 0, -1}, {-6, -1, 0}};
    for (const auto& c : turns) {
        // Starting from 7, a result the function failed to write would show up.
        int32_t x = 7, y = 7;
        GameMath::rotateQuarterTurns(x, y, 1, 0, c.n);
        EXPECT_EQ(x, c.x) << c.n;
        EXPECT_EQ(y, c.y) << c.n;
    }
}

TEST(GameMathTest, InterpolationBezierAndSaturatingCurves)
{
    EXPECT_FLOAT_EQ(GameMath::lerp(0.25f, 4, 8), 5);
    // The curve is quadratic, with the middle value as its control point: at 0.5 it is 0.25 * 0 +
    // 0.5 * 10 + 0.25 * 0 = 5. Its slope is 2 * (10 - 0) = 20 at the start and 2 * (0 - 10) = -20
    // at the end.
    EXPECT_FLOAT_EQ(GameMath::bezier(0.5f, 0, 10, 0), 5);
    EXPECT_FLOAT_EQ(GameMath::bezier(1, 0, 10, 3), 3);
    EXPECT_FLOAT_EQ(GameMath::bezierDerivative(0, 0, 10, 0), 20);
    EXPECT_FLOAT_EQ(GameMath::bezierDerivative(1, 0, 10, 0), -20);
    Vector3 v;
    GameMath::bezierVector(v, 0.5f, Vector3(0, 0, 0), Vector3(10, 2, 0), Vector3(0, 4, 8));
    expectVector(v, 5, 2, 2);
    GameMath::bezierDerivativeVector(v, 0, Vector3(0, 0, 0), Vector3(10, 2, 0), Vector3(0, 4, 8));
    expectVector(v, 20, 4, 0);
    GameMath::lerpVector(v, 0.5f, Vector3(0, 2, 4), Vector3(2, 2, 0));
    expectVector(v, 1, 2, 2);

    // The curve is limit * |x| / (|x| + half), so x equal to half reaches 50 of 100. With half 0
    // it is at the limit at once. softLimit has the same shape but keeps the sign of x.
    EXPECT_FLOAT_EQ(GameMath::saturation(20, 100, 20), 50);
    EXPECT_FLOAT_EQ(GameMath::saturation(-20, 100, 20), 50);
    EXPECT_FLOAT_EQ(GameMath::saturation(3, 100, 0), 100);
    EXPECT_FLOAT_EQ(GameMath::softLimit(20, 100, 20), 50);
    EXPECT_FLOAT_EQ(GameMath::softLimit(-20, 100, 20), -50);
    EXPECT_TRUE(GameMath::isNearOne(1.005f));
    EXPECT_FALSE(GameMath::isNearOne(1.02f));
    EXPECT_FALSE(GameMath::isNearOneVector(Vector3(1, 1, 0.9f)));

    // An exact power is kept, so 64 stays 64 while 65 goes to 128; zero and negative input give 1.
    const struct {
        int32_t n, expected;
    } powers[] = {{-5, 1}, {0, 1}, {1, 1}, {3, 4}, {64, 64}, {65, 128}};
    for (const auto& c : powers) {
        EXPECT_EQ(GameMath::nextPowerOfTwo(c.n), c.expected) << c.n;
    }
}

TEST(GameMathTest, AnglesDirectionsAndRotations)
{
    Vector3 v;
    // The first angle turns from +x towards +y, the second lifts towards +z.
    GameMath::directionFromAngles(v, 90, 0);
    expectVector(v, 0, 1, 0);
    GameMath::directionFromAngles(v, 0, 90);
    expectVector(v, 0, 0, 1);

    // y up, yaw from +z towards +x.
    float pitch = 0, yaw = 0;
    GameMath::anglesFromDirection(pitch, yaw, Vector3(1, 0, 0));
    EXPECT_NEAR(yaw, 90, 1e-4f);
    EXPECT_NEAR(pitch, 0, 1e-4f);
    // Looking up is a negative pitch: equal parts of y and z give -45.
    GameMath::anglesFromDirection(pitch, yaw, Vector3(0, 1, 1));
    EXPECT_NEAR(yaw, 0, 1e-4f);
    EXPECT_NEAR(pitch, -45, 1e-4f);

    // z first, then x, then y: +x turns to +y about z, +y to +z about x.
    GameMath::rotateByAngles(v, Vector3(1, 0, 0), 90, 0, 90);
    expectVector(v, 0, 0, 1);
    GameMath::rotateByAngles(v, Vector3(1, 0, 0), 0, 90, 0);
    expectVector(v, 0, 0, -1);
}

TEST(GameMathTest, PlaneNormalsAndSides)
{
    Vector3 normal;
    // The edges (2, 0, 0) and (0, 3, 0) have the cross product (0, 0, 6), which is normalised to
    // length 1.
    ASSERT_TRUE(GameMath::planeNormal(normal, Vector3(0, 0, 0), Vector3(2, 0, 0), Vector3(0, 3, 0)));
    expectVector(normal, 0, 0, 1);
    // Three points on one line span no plane: the result is false and the normal is zeroed, not
    // left at its former value.
    EXPECT_FALSE(GameMath::planeNormal(normal, Vector3(0, 0, 0), Vector3(1, 1, 1), Vector3(3, 3, 3)));
    expectVector(normal, 0, 0, 0);

    FixedArray<Vector3, 3> triangle;
    *triangle.element(0) = Vector3(0, 0, 0);
    *triangle.element(1) = Vector3(0, 1, 0);
    *triangle.element(2) = Vector3(1, 0, 0);
    // These corners run clockwise seen from +z, so the normal points to -z.
    ASSERT_TRUE(GameMath::triangleNormal(normal, triangle));
    expectVector(normal, 0, 0, -1);

    // The sign is positive on the side the normal of a, b, c points to, here +z, and exactly 0 on
    // the plane.
    const Vector3 a(0, 0, 0), b(1, 0, 0), c(0, 1, 0);
    EXPECT_GT(GameMath::planeSide(Vector3(0, 0, 2), a, b, c), 0);
    EXPECT_LT(GameMath::planeSide(Vector3(5, 5, -1), a, b, c), 0);
    EXPECT_EQ(GameMath::planeSide(Vector3(3, 4, 0), a, b, c), 0);
}

TEST(GameMathTest, DiamondSpiralWalksTheRingsCounterClockwise)
{
    // Ring r holds 4r cells and begins at (r, 0). The centre and two rings make 1 + 4 + 8 = 13
    // cells, so index 13 opens the third ring at (3, 0).
    const int32_t offsets[][2] = {{0, 0},  {1, 0},   {0, 1},  {-1, 0}, {0, -1}, {2, 0}, {1, 1},
                                  {0, 2},  {-1, 1},  {-2, 0}, {-1, -1}, {0, -2}, {1, -1}, {3, 0}};
    for (int32_t n = 0; n < 14; ++n) {
        int32_t x = 0, y = 0;
        GameMath::diamondSpiral(x, y, 10, -5, n);
        EXPECT_EQ(x, 10 + offsets[n][0]) << n;
        EXPECT_EQ(y, -5 + offsets[n][1]) << n;
    }
}

TEST(GameMathTest, HexSpiralRingsAreASquareRootOfThreeApart)
{
    // Ring r holds 6r points and begins at (-r * s, 0), which puts the ring starts at indices 1, 7
    // and 19.
    const float s = std::sqrt(3.0f);
    const struct {
        int32_t n;
        float x, y;
    } cases[] = {{0, 0, 0}, {1, -s, 0}, {2, -s / 2, 1.5f}, {3, s / 2, 1.5f}, {4, s, 0}, {5, s / 2, -1.5f},
                 {6, -s / 2, -1.5f}, {7, -2 * s, 0}, {10, 0, 3}, {11, s, 3}, {19, -3 * s, 0}};
    for (const auto& c : cases) {
        Vector2 p;
        GameMath::hexSpiralPoint(p, c.n);
        EXPECT_NEAR(p.x, c.x, 1e-5f) << c.n;
        EXPECT_NEAR(p.y, c.y, 1e-5f) << c.n;
    }
    // Every cell of the first three rings is distinct, and each one after the
    // first has a neighbour among those before it.
    Vector2 points[37];
    for (int32_t n = 0; n < 37; ++n) {
        GameMath::hexSpiralPoint(points[n], n);
        float nearest = 1e9f;
        for (int32_t m = 0; m < n; ++m) {
            Vector2 d;
            d.setSub(points[n], points[m]);
            nearest = std::fmin(nearest, d.length());
        }
        if (n > 0) {
            // A nearest distance of exactly s proves both claims: a repeated cell would give 0, a
            // detached one more than s. Point 0 has nothing before it and is left out.
            EXPECT_NEAR(nearest, s, 1e-4f) << n;
        }
    }
}

} // namespace
