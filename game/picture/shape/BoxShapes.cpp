// The shape types made of quads and of pyramids on a rectangle.

#include "picture/shape/ShapeBuilder.h"

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace {

ShapeTransform rotation(float x, float y, float z)
{
    ShapeTransform transform;
    transform.rotation.set(x, y, z);
    return transform;
}

ShapeTransform move(float x, float y, float z)
{
    ShapeTransform transform;
    transform.position.set(x, y, z);
    return transform;
}

} // namespace

void ShapeBuilder::addCube(const ShapeParameters& p, bool top, bool bottom)
{
    // The sides are textured from the rectangle below the top's, the bottom
    // from the one below that; they face +x, -y, -x and +y in turn.
    for (int32_t i = 0; i < 4; ++i) {
        ShapeParameters side = p;
        side.y = p.y + p.height;
        side.size.set(i % 2 == 0 ? p.size.y : p.size.x, p.size.z, p.size.z);
        ShapeBuilder quad(4, 6);
        quad.addQuad(side);
        quad.applyTransform(rotation(90.f, 0.f, 0.f));
        quad.applyTransform(rotation(0.f, 0.f, 90.f - 90.f * float(i)));
        mergeTransformed(quad, move(Tarvik::Math::cos(-90.f * float(i)) * p.size.x / 2.f,
                                    Tarvik::Math::sin(-90.f * float(i)) * p.size.y / 2.f, 0.f));
    }
    if (top) {
        ShapeBuilder quad(4, 6);
        quad.addQuad(p);
        mergeTransformed(quad, move(0.f, 0.f, p.size.z / 2.f));
    }
    if (bottom) {
        ShapeParameters under = p;
        under.y = p.y + 2.f * p.height;
        ShapeBuilder quad(4, 6);
        quad.addQuad(under);
        ShapeTransform transform = rotation(180.f, 0.f, 0.f);
        transform.position.set(0.f, 0.f, -p.size.z / 2.f);
        mergeTransformed(quad, transform);
    }
}

void ShapeBuilder::addDice(const ShapeParameters& p, int32_t netWidth, int32_t netHeight, int32_t netDepth)
{
    // A unit cube over a texture net: the top, below it the four sides in a
    // row, below them the bottom; scaled to the size at the end.
    const float w = float(netWidth);
    const float h = float(netHeight);
    const float d = float(netDepth);
    ShapeParameters face;
    face.size.set(1.f, 1.f, 1.f);

    ShapeBuilder dice(24, 36);
    {
        face.x = p.x;
        face.y = p.y;
        face.width = w;
        face.height = h;
        ShapeBuilder quad(4, 6);
        quad.addQuad(face);
        dice.mergeTransformed(quad, move(0.f, 0.f, 0.5f));
    }
    {
        face.y = p.y + h + d;
        ShapeBuilder quad(4, 6);
        quad.addQuad(face);
        ShapeTransform transform = rotation(0.f, 180.f, 0.f);
        transform.position.set(0.f, 0.f, -0.5f);
        dice.mergeTransformed(quad, transform);
    }
    for (int32_t i = 0; i < 4; ++i) {
        face.x = p.x + w * float(i);
        face.y = p.y + h;
        face.width = w;
        face.height = d;
        ShapeBuilder quad(4, 6);
        quad.addQuad(face);
        ShapeTransform transform = rotation(90.f, 0.f, 0.f);
        transform.position.set(0.f, -0.5f, 0.f);
        quad.applyTransform(transform);
        dice.mergeTransformed(quad, rotation(0.f, 0.f, 90.f * float(i)));
    }
    ShapeTransform scale;
    scale.scale = p.size;
    mergeTransformed(dice, scale);
}

void ShapeBuilder::addTree(const ShapeParameters& p, int32_t number)
{
    // Upright quads crossing in the z axis, as a tree seen from any side.
    // A count past the builder's room stops at the first quad that does not fit.
    for (int32_t i = 0; i < number && !mOverflowed; ++i) {
        ShapeParameters blade = p;
        blade.size.set(i == 0 ? p.size.x : p.size.y, p.size.z, p.size.z);
        ShapeBuilder quad(4, 6);
        quad.addQuad(blade);
        quad.applyTransform(rotation(90.f, 0.f, 0.f));
        mergeTransformed(quad, rotation(0.f, 0.f, 180.f * float(i) / float(number)));
    }
}

void ShapeBuilder::addOctahedron(const ShapeParameters& p)
{
    ShapeParameters half = p;
    half.size.z = p.size.z / 2.f;
    ShapeBuilder upper(16, 18);
    upper.addRectPyramid(half, false);
    merge(upper);
    ShapeBuilder lower(16, 18);
    lower.addRectPyramid(half, false);
    mergeTransformed(lower, rotation(180.f, 0.f, 0.f));
}

void ShapeBuilder::addRectPyramid(const ShapeParameters& p, bool bottom)
{
    // Stands from z = 0 to z = sz; the base faces down.
    if (bottom) {
        ShapeBuilder quad(4, 6);
        quad.addQuad(p);
        mergeTransformed(quad, rotation(180.f, 0.f, 0.f));
    }
    for (int32_t i = 0; i < 4; ++i) {
        Vector2 uvs[3];
        Vector3 positions[3];
        uvs[0].set(p.x + p.width / 2.f, p.y + p.height / 2.f);
        positions[0].set(0.f, 0.f, p.size.z);
        for (int32_t j = 0; j < 2; ++j) {
            const float e = 90.f * float(i - j + 1) + 45.f;
            const bool left = Tarvik::Math::cos(e) > 0.f;
            const bool up = Tarvik::Math::sin(e) > 0.f;
            positions[1 + j].set(left ? -p.size.x / 2.f : p.size.x / 2.f, up ? p.size.y / 2.f : -p.size.y / 2.f,
                                 0.f);
            uvs[1 + j].set(left ? p.x : p.x + p.width, up ? p.y : p.y + p.height);
        }
        setFlatTriangle(uvs, positions);
    }
}

} // namespace Picture
