// The primitives every shape type is made of: quad, flat polygon, single
// triangles and the surface of revolution.

#include "picture/shape/ShapeBuilder.h"

#include "picture/shape/ShapeMath.h"
#include "picture/math/GameMath.h"

#include "foundation/configuration/Configuration.h"

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

// A rectangle in the plane z = 0 facing +z. The corners start at the upper left and go on to the
// upper right; the texture's p.y edge lies at +y.
void ShapeBuilder::addQuad(const ShapeParameters& p)
{
    if (!makeRoom(4, 6)) {
        return;
    }
    const float hx = p.size.x / 2.f;
    const float hy = p.size.y / 2.f;
    const Vector3 corners[4] = {Vector3(-hx, hy, 0.f), Vector3(hx, hy, 0.f), Vector3(hx, -hy, 0.f),
                                Vector3(-hx, -hy, 0.f)};
    const Vector2 uvs[4] = {Vector2(p.x, p.y), Vector2(p.x + p.width, p.y), Vector2(p.x + p.width, p.y + p.height),
                            Vector2(p.x, p.y + p.height)};
    const int32_t base = mVertexCount;
    for (int32_t i = 0; i < 4; ++i) {
        Vertex& v = *mVertices.element(base + i);
        v = Vertex();
        v.uv = uvs[i];
        v.position = corners[i];
        v.normal.set(0.f, 0.f, 1.f);
    }
    // Both triangles run counter-clockwise seen from +z, the side the normals point to.
    static const int32_t kIndices[6] = {0, 2, 1, 0, 3, 2};
    for (int32_t i = 0; i < 6; ++i) {
        *mIndices.element(mIndexCount + i) = base + kIndices[i];
    }
    mVertexCount += 4;
    mIndexCount += 6;
}

// A fan around a centre vertex in the plane z = 0. The texture is wrapped round it: the centre
// takes the corner (x, y) and the rim runs along the edge at y + height. Four sides make 6
// vertices and 12 indices.
void ShapeBuilder::addPolygon(const ShapeParameters& p, int32_t sides)
{
    if (sides < 1) {
        return;
    }
    // Past the room a side needs, the counts below would leave the int range.
    if (sides > vertexCapacity() || !makeRoom(sides + 2, 3 * sides)) {
        // makeRoom is not reached when the first test already refuses, so the flag is set here as
        // well.
        mOverflowed = true;
        return;
    }
    const int32_t base = mVertexCount;
    Vertex& centre = *mVertices.element(base);
    centre = Vertex();
    centre.uv.set(p.x, p.y);
    centre.position.set(0.f, 0.f, 0.f);
    centre.normal.set(0.f, 0.f, 1.f);
    // The first rim vertex comes again at the end, with the far edge's u.
    for (int32_t i = 0; i <= sides; ++i) {
        const float angle = 360.f * float(i) / float(sides);
        Vertex& v = *mVertices.element(base + 1 + i);
        v = Vertex();
        v.uv.set(p.x + p.width * float(i) / float(sides), p.y + p.height);
        v.position.set(Tarvik::Math::cos(angle) * p.size.x / 2.f, Tarvik::Math::sin(angle) * p.size.y / 2.f, 0.f);
        v.normal.set(0.f, 0.f, 1.f);
    }
    for (int32_t i = 0; i < sides; ++i) {
        int32_t* out = mIndices.element(mIndexCount + 3 * i);
        out[0] = base;
        out[1] = base + i + 1;
        out[2] = base + i + 2;
    }
    mVertexCount += sides + 2;
    mIndexCount += 3 * sides;
}

void ShapeBuilder::setTriangle(const Vector2 (&uvs)[3], const Vector3 (&positions)[3], const Vector3 (&normals)[3])
{
    Vector3 face;
    // The plane test comes first, so a degenerate triangle is dropped without marking the builder
    // overflowed. The normal found here serves only as that test; the vertices take the given
    // ones.
    if (!GameMath::planeNormal(face, positions[0], positions[1], positions[2]) || !makeRoom(3, 3)) {
        return;
    }
    const int32_t base = mVertexCount;
    for (int32_t i = 0; i < 3; ++i) {
        Vertex& v = *mVertices.element(base + i);
        v = Vertex();
        v.uv = uvs[i];
        v.position = positions[i];
        v.normal = normals[i];
        *mIndices.element(mIndexCount + i) = base + i;
    }
    mVertexCount += 3;
    mIndexCount += 3;
}

// The order of the corners decides which way the shared normal points, so swapping two of them
// turns it round.
void ShapeBuilder::setFlatTriangle(const Vector2 (&uvs)[3], const Vector3 (&positions)[3])
{
    Vector3 face;
    if (!GameMath::planeNormal(face, positions[0], positions[1], positions[2])) {
        return;
    }
    const Vector3 normals[3] = {face, face, face};
    setTriangle(uvs, positions, normals);
}

// Lays out steps + 1 columns of count vertices, one column per angle, and joins each to the next.
// Step j and profile point k meet at base + j * count + k.
void ShapeBuilder::lathe(const float* radii, const float* heights, const Vector2* profileNormals, int32_t count,
                         int32_t segments, int32_t first, int32_t last, const ShapeParameters& p)
{
    if (last == -1) {
        last = segments;
    }
    const int32_t steps = last - first;
    if (count < 1 || segments < 1 || steps < 0) {
        return;
    }
    // Equal neighbours on the profile make no faces: they give a crease, as
    // each copy takes its normal from its own neighbours.
    int32_t faces = 0;
    for (int32_t k = 0; k + 1 < count; ++k) {
        faces += (radii[k + 1] != radii[k] || heights[k + 1] != heights[k]) ? 1 : 0;
    }
    // Taken in 64 bits and compared with the capacities before being narrowed, as the products can
    // exceed the int range.
    const int64_t vertices = int64_t(steps + 1) * count;
    const int64_t indices = int64_t(steps) * faces * 6;
    if (vertices > int64_t(vertexCapacity()) || indices > int64_t(indexCapacity()) ||
        !makeRoom(int32_t(vertices), int32_t(indices))) {
        mOverflowed = true;
        return;
    }
    const int32_t base = mVertexCount;
    int32_t* out = mIndices.element(mIndexCount);
    for (int32_t j = 0; j <= steps; ++j) {
        // The integer division gives whole degrees: 7 segments give 0, 51, 102 and so on. A full
        // circle still ends at exactly 360, where the last column repeats the first with the far
        // edge's u.
        const float theta = float(((first + j) * 360) / segments);
        const float c = Tarvik::Math::cos(theta);
        const float s = Tarvik::Math::sin(theta);
        float v = 0.f;
        for (int32_t k = 0; k < count; ++k) {
            Vertex& vertex = *mVertices.element(base + j * count + k);
            vertex = Vertex();
            vertex.position.set(c * radii[k] * p.size.x / 2.f, s * radii[k] * p.size.y / 2.f,
                                heights[k] * p.size.z / 2.f);
            vertex.uv.set(p.x + p.width * float(j) / float(steps == 0 ? 1 : steps), p.y + v);
            float h;
            float g;
            if (profileNormals) {
                h = profileNormals[k].x;
                g = profileNormals[k].y;
            } else {
                // The normal is the step between the neighbours turned by a quarter. Where a
                // cylinder's profile runs (0, 1), (1, 1), (1, 1), (1, -1), the first copy gets (0,
                // 1), straight up, and the second (2, 0), straight outward.
                const int32_t before = k > 0 ? k - 1 : k;
                const int32_t after = k + 1 < count ? k + 1 : k;
                h = heights[before] - heights[after];
                g = radii[after] - radii[before];
            }
            vertex.normal.set(c * h, s * h, g);
            if (vertex.normal.squareLength() != 0.f) {
                vertex.normal.normalize();
            }
            // The same test as in the count of faces, so the indices written match the room asked
            // for.
            if (k + 1 < count && (radii[k + 1] != radii[k] || heights[k + 1] != heights[k])) {
                if (j < steps) {
                    const int32_t i = base + j * count + k;
                    out[0] = i;
                    out[1] = i + count + 1;
                    out[2] = i + count;
                    out[3] = i;
                    out[4] = i + 1;
                    out[5] = i + count + 1;
                    out += 6;
                }
                // Moves on in the last column too, though that one starts no faces. A capped
                // cylinder has three faces, so v goes through 0, 1/3, 1/3, 2/3, 2/3 and 1 of the
                // height, and both copies at a crease share one value.
                v += p.height / float(faces);
            }
        }
    }
    mVertexCount += int32_t(vertices);
    mIndexCount += int32_t(indices);
}

int32_t ShapeBuilder::autoSegments(const ShapeParameters& p)
{
    int32_t segments = truncateCount((p.size.x + p.size.y) / 2.f / 8.f + 6.f);
    if (Configuration::instance().omit.value() != 0) {
        segments /= 2;
    }
    // The clamp follows the halving, so at least 6 segments remain. A size of 100 by 100 gives
    // 18.5, cut to 18, or 9 when halved.
    return clampCount(segments, 6, 128);
}

void ShapeBuilder::latheAuto(const float* radii, const float* heights, const Vector2* profileNormals,
                             int32_t count, const ShapeParameters& p)
{
    lathe(radii, heights, profileNormals, count, autoSegments(p), 0, -1, p);
}

} // namespace Picture
