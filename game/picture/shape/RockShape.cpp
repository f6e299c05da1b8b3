// The rock: the convex hull of a twice-split tetrahedron's corners.

#include "picture/shape/ShapeBuilder.h"

#include "picture/math/GameMath.h"

namespace Picture {

using Tarvik::Math::Vector2;
using Tarvik::Math::Vector3;

namespace {

constexpr int32_t kCornerCount = 20;

struct Face {
    int32_t a, b, e;
};

// A regular tetrahedron; each pass puts a point over the middle of every
// face the previous pass made and splits that face in three around it.
void makeCorners(Vector3 (&corners)[kCornerCount])
{
    corners[0].set(0.f, 0.f, 1.f);
    const float rim = Tarvik::Math::sqrt(8.f / 9.f);
    for (int32_t q = 0; q < 3; ++q) {
        corners[1 + q].set(Tarvik::Math::cos(120.f * float(q)) * rim, Tarvik::Math::sin(120.f * float(q)) * rim,
                           -1.f / 3.f);
    }
    int32_t count = 4;
    Face faces[2][36] = {{{0, 1, 2}, {0, 1, 3}, {0, 2, 3}, {1, 2, 3}}};
    int32_t faceCount = 4;
    for (int32_t pass = 0; pass < 2; ++pass) {
        const Face* previous = faces[pass % 2];
        Face* next = faces[(pass + 1) % 2];
        int32_t made = 0;
        for (int32_t f = 0; f < faceCount; ++f) {
            const Face& face = previous[f];
            Vector3& added = corners[count];
            added = corners[face.a];
            added += corners[face.b];
            added += corners[face.e];
            added.normalize();
            next[made++] = {count, face.a, face.b};
            next[made++] = {count, face.b, face.e};
            next[made++] = {count, face.e, face.a};
            ++count;
        }
        faceCount = made;
    }
}

} // namespace

void ShapeBuilder::addRock(const ShapeParameters& p)
{
    Vector3 corners[kCornerCount];
    makeCorners(corners);
    // Every triple whose plane has all the other corners on one side is a
    // face of the hull, turned so that its normal points away from them. A
    // corner on the plane itself counts with the positive side.
    for (int32_t q = 0; q < kCornerCount; ++q) {
        for (int32_t r = q + 1; r < kCornerCount; ++r) {
            for (int32_t s = r + 1; s < kCornerCount; ++s) {
                int32_t positive = 0;
                int32_t negative = 0;
                for (int32_t o = 0; o < kCornerCount; ++o) {
                    if (o == q || o == r || o == s) {
                        continue;
                    }
                    if (GameMath::planeSide(corners[o], corners[q], corners[r], corners[s]) >= 0.f) {
                        ++positive;
                    } else {
                        ++negative;
                    }
                }
                if (positive != 0 && negative != 0) {
                    continue;
                }
                const int32_t second = negative != 0 ? r : s;
                const int32_t third = negative != 0 ? s : r;
                Vector3 positions[3] = {corners[q], corners[second], corners[third]};
                for (Vector3& corner : positions) {
                    corner.x *= p.size.x / 2.f;
                    corner.y *= p.size.y / 2.f;
                    corner.z *= p.size.z / 2.f;
                }
                const Vector2 uvs[3] = {Vector2(0.f, 0.f), Vector2(1.f, 0.f), Vector2(0.f, 1.f)};
                setFlatTriangle(uvs, positions);
            }
        }
    }
}

} // namespace Picture
