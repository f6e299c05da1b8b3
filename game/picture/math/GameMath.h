#pragma once

#include "foundation/containers/FixedArray.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

// Small pieces of geometry and easing shared by the picture, camera, shape,
// battle and field code. Angles are degrees.
namespace GameMath {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

// Positions, sizes and speeds are in game units, 400 to the world unit of
// every drawing matrix.
inline constexpr float kWorldPerGame = 0.0025f;
inline constexpr float kGamePerWorld = 400.0f;

// The smallest power of two >= n; 1 for n <= 1.
int32_t nextPowerOfTwo(int32_t n);

// (1 - t) a + t b.
float lerp(float t, float a, float b);
void lerpVector(Vector3& out, float t, const Vector3& a, const Vector3& b);

// The quadratic Bézier curve through a, b, c and its derivative in t.
float bezier(float t, float a, float b, float c);
void bezierVector(Vector3& out, float t, const Vector3& a, const Vector3& b, const Vector3& c);
float bezierDerivative(float t, float a, float b, float c);
void bezierDerivativeVector(Vector3& out, float t, const Vector3& a, const Vector3& b, const Vector3& c);

// (x - 1)^2 < 0.0001.
bool isNearOne(float x);
bool isNearOneVector(const Vector3& v);

// The float modulo into [0, b): a - d b for a >= 0, a + d b for a < 0, with
// the smallest whole d >= 0 that lands in range. A period that is not
// positive has no range to land in; every time maps to 0, the start.
float wrap(float a, float b);

// x limit / (|x| + half): odd, tends to +-limit, limit / 2 at |x| = half.
float softLimit(float x, float limit, float half);
// x^2 limit / (half^2 + x^2), even; limit when half is 0.
float saturation(float x, float limit, float half);

// The quarter of the circle an angle lies in: 0 for [0, 90), 1, 2, 3;
// negative angles wrap (-10 gives 3).
int32_t quadrant(float angle);
// The angle in degrees within one turn (-360 to 360 exclusive, the sign
// kept), 0 for one that is not finite: a yaw that scripts carried many turns
// past, as the field turns and saves it.
float withinTurn(float angle);
// (x, y) turned n quarter turns counter-clockwise; n may be any integer.
void rotateQuarterTurns(int32_t& outX, int32_t& outY, int32_t x, int32_t y, int32_t n);

// The unit direction of a yaw and pitch, z up.
void directionFromAngles(Vector3& out, float yaw, float pitch);
// The angles of a direction with y up, yaw measured from +z towards +x: the
// form an instance's x and y rotations take.
void anglesFromDirection(float& outPitch, float& outYaw, const Vector3& v);
// R_y(ay) R_x(ax) R_z(az) in: z first, then x, then y.
void rotateByAngles(Vector3& out, const Vector3& in, float ax, float ay, float az);

// The unit normal (p1 - p0) x (p2 - p0); false, leaving the zero vector, for
// points on one line.
bool planeNormal(Vector3& out, const Vector3& p0, const Vector3& p1, const Vector3& p2);
bool triangleNormal(Vector3& out, const FixedArray<Vector3, 3>& triangle);
// Positive on the side that planeNormal (a, b, c) points to.
float planeSide(const Vector3& point, const Vector3& a, const Vector3& b, const Vector3& c);

// The n-th cell of the rings of equal Manhattan distance around (x, y): ring
// k holds 4k cells, counter-clockwise from (x + k, y).
void diamondSpiral(int32_t& outX, int32_t& outY, int32_t x, int32_t y, int32_t n);
// The n-th centre of a hexagonal spiral: ring r holds 6r cells, starting at
// (-sqrt(3) r, 0) and walking clockwise; neighbours are sqrt(3) apart.
void hexSpiralPoint(Vector2& out, int32_t n);

} // namespace GameMath
