#pragma once

// Small pieces of geometry and easing shared by the picture, camera, shape,
// battle and field code. Angles are degrees.
namespace GameMath {

// The float modulo into [0, b): a - d b for a >= 0, a + d b for a < 0, with
// the smallest whole d >= 0 that lands in range. A period that is not
// positive has no range to land in; every time maps to 0, the start.
float wrap(float a, float b);

} // namespace GameMath
