#include "picture/curve/CurveSegment.h"

#include "picture/curve/LinearSystem.h"

namespace {

constexpr int32_t kColumns = 5; // t^3, t^2, t, 1 | right-hand side
constexpr int32_t kRows = 4;

void setRow(LinearSystem& system, int32_t row, float c3, float c2, float c1, float c0, float rhs)
{
    system.element(0, row) = c3;
    system.element(1, row) = c2;
    system.element(2, row) = c1;
    system.element(3, row) = c0;
    system.element(4, row) = rhs;
}

// Fills the system of one degree; false when the constraints leave rows
// empty, so the cubic is not fixed at that degree.
bool fill(LinearSystem& system, int32_t degree, float start, float end, float startValue, float endValue,
          const CurveConstraints& constraints)
{
    setRow(system, 0, end * end * end, end * end, end, 1.0f, endValue);
    setRow(system, 1, start * start * start, start * start, start, 1.0f, startValue);
    int32_t row = 2;
    if (degree <= 2) {
        setRow(system, row++, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    if (degree <= 1) {
        setRow(system, row++, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    }
    for (int32_t n = 0; n < constraints.count && row < kRows; ++n) {
        const CurveConstraints::Point& point = constraints.point(n);
        const float t = point.time;
        if (point.acceleration.set && row < kRows) {
            setRow(system, row++, 6.0f * t, 2.0f, 0.0f, 0.0f, point.acceleration.value);
        }
        if (point.velocity.set && row < kRows) {
            setRow(system, row++, 3.0f * t * t, 2.0f * t, 1.0f, 0.0f, point.velocity.value);
        }
        if (point.value.set && row < kRows) {
            setRow(system, row++, t * t * t, t * t, t, 1.0f, point.value.value);
        }
    }
    return row == kRows;
}

} // namespace

float CurveSegment::value(float t) const
{
    return solved ? a0 + t * (a1 + t * (a2 + t * a3)) : keyValue;
}

float CurveSegment::velocity(float t) const
{
    return 3.0f * a3 * t * t + 2.0f * a2 * t + a1;
}

float CurveSegment::acceleration(float t) const
{
    return 6.0f * a3 * t + 2.0f * a2;
}

void CurveSegment::scale(float x)
{
    a0 *= x;
    a1 *= x;
    a2 *= x;
    a3 *= x;
    keyValue *= x;
}

void CurveSegment::solve(int32_t degree, float startTime, float endValue, const CurveConstraints& constraints)
{
    solved = true;
    for (int32_t d = degree < 1 ? 1 : degree > 3 ? 3 : degree; d >= 1; --d) {
        LinearSystem system(kColumns, kRows);
        if (!fill(system, d, startTime, time, keyValue, endValue, constraints) || !system.solve(nullptr)) {
            continue;
        }
        a3 = system.element(4, 0);
        a2 = system.element(4, 1);
        a1 = system.element(4, 2);
        a0 = system.element(4, 3);
        return;
    }
    // Not even the line through the two ends exists: the piece has no length
    // and is never located, but its neighbours read its ends.
    a3 = 0.0f;
    a2 = 0.0f;
    a1 = 0.0f;
    a0 = keyValue;
}
