// The shape types swept around the z axis.

#include "picture/shape/ShapeBuilder.h"

#include "picture/shape/ShapeMath.h"

#include "foundation/configuration/Configuration.h"

namespace Picture {

using Tarvik::Math::Vector2;

namespace {

bool omitting()
{
    return Configuration::instance().omit.value() != 0;
}

} // namespace

void ShapeBuilder::addCylinder(const ShapeParameters& p, bool top, bool bottom, float proportion)
{
    // A proportion narrows one end: towards a cone pointing down above 0,
    // pointing up below 0. The caps meet the side at creases.
    const float topRadius = proportion < 0.f ? 1.f + proportion : 1.f;
    const float bottomRadius = proportion > 0.f ? 1.f - proportion : 1.f;
    const float radii[6] = {0.f, topRadius, topRadius, bottomRadius, bottomRadius, 0.f};
    const float heights[6] = {1.f, 1.f, 1.f, -1.f, -1.f, -1.f};
    const int32_t from = top ? 0 : 2;
    const int32_t to = bottom ? 6 : 4;
    latheAuto(radii + from, heights + from, nullptr, to - from, p);
}

void ShapeBuilder::addUfo(const ShapeParameters& p)
{
    float radii[10] = {0.f, 0.5f, 0.8f, 1.f, 1.1f, 1.2f, 1.4f, 1.5f, 1.5f, 0.f};
    float heights[10] = {1.f, 0.98f, 0.75f, 0.5f, 0.25f, 0.f, -0.2f, -0.4f, -0.4f, -0.4f};
    for (int32_t k = 0; k < 10; ++k) {
        radii[k] /= 1.5f;
        heights[k] /= 1.5f;
    }
    latheAuto(radii, heights, nullptr, 10, p);

    // Three legs: the lower part of a sphere, textured from the rectangle
    // below the body's.
    ShapeParameters legParameters = p;
    legParameters.y = p.y + p.height;
    for (int32_t j = 0; j < 3; ++j) {
        ShapeBuilder leg(kDocumentCapacity, kDocumentCapacity);
        leg.addSphere(legParameters, 60, 180);
        ShapeTransform transform;
        transform.scale.set(0.3f, 0.3f, 0.3f);
        transform.position.set(Tarvik::Math::cos(120.f * float(j)) * p.size.x / 4.f,
                               Tarvik::Math::sin(120.f * float(j)) * p.size.y / 4.f, (-0.4f / 1.5f) * p.size.z / 2.f);
        mergeTransformed(leg, transform);
    }
}

void ShapeBuilder::addSphere(const ShapeParameters& p, int32_t start, int32_t end)
{
    int32_t rings = truncateCount(p.size.z / 16.f) + 4;
    int32_t segments = truncateCount((p.size.x + p.size.y) / 16.f) + 8;
    if (omitting()) {
        rings /= 2;
        segments /= 2;
    }
    rings = clampCount(rings, 4, 16);
    segments = clampCount(segments, 8, 32);
    // Angles run from the top pole (0) to the bottom pole (180).
    const int32_t offset = truncateCount(float(rings) * float(start) / 180.f);
    const int32_t count = truncateCount(float(rings) * float(end) / 180.f) - offset;
    if (count < 1) {
        return;
    }
    // Start and end angles beyond the poles make more rings than any shape
    // has room for; such a sphere is refused like any shape too large.
    if (count > vertexCapacity()) {
        mOverflowed = true;
        return;
    }
    Array2D<float> radii(count);
    Array2D<float> heights(count);
    Array2D<Vector2> normals(count);
    for (int32_t i = 0; i < count; ++i) {
        const float u = float(offset + i) * 180.f / float(rings - 1);
        *radii.element(i) = Tarvik::Math::sin(u);
        *heights.element(i) = Tarvik::Math::cos(u);
        normals.element(i)->set(*radii.element(i), *heights.element(i));
    }
    lathe(radii.element(0), heights.element(0), normals.element(0), count, segments, 0, -1, p);
}

void ShapeBuilder::addTorus(const ShapeParameters& p)
{
    // The tube's radius in the plane follows its height, so the ring keeps a
    // round section whatever the size; the last point closes the ring.
    const float d = p.size.z / p.size.x;
    float radii[8];
    float heights[8];
    for (int32_t k = 0; k < 8; ++k) {
        const float b = 360.f * float(k) / 7.f + 90.f;
        radii[k] = Tarvik::Math::sin(b) * d + 1.f - d;
        heights[k] = Tarvik::Math::cos(b);
    }
    latheAuto(radii, heights, nullptr, 8, p);
}

void ShapeBuilder::addHole(const ShapeParameters& p)
{
    float radii[4];
    float heights[4];
    for (int32_t k = 0; k < 4; ++k) {
        const float s = -1.f + 0.25f * float(k);
        radii[k] = 0.0625f / (s * s);
        heights[k] = s;
    }
    latheAuto(radii, heights, nullptr, 4, p);
}

void ShapeBuilder::addBullet(const ShapeParameters& p, bool bottom)
{
    const float largest = Tarvik::Math::max(p.size.x, Tarvik::Math::max(p.size.y, p.size.z));
    int32_t f = truncateCount(largest / 10.f);
    if (omitting()) {
        f /= 2;
    }
    f = clampCount(f, 5, 16);
    // A paraboloid from the tip down to the rim, and a flat base.
    float radii[16];
    float heights[16];
    int32_t count = 0;
    for (int32_t i = 0; i < f - 2; ++i) {
        radii[count] = float(i) / float(f - 3);
        heights[count] = 1.f - radii[count] * radii[count];
        ++count;
    }
    if (bottom) {
        radii[count] = 1.f;
        heights[count++] = 0.f;
        radii[count] = 0.f;
        heights[count++] = 0.f;
    }
    latheAuto(radii, heights, nullptr, count, p);
}

} // namespace Picture
