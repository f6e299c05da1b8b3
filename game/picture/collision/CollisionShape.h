#pragma once

#include "foundation/containers/FixedArray.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Nml {
class Element;
}

namespace Picture {

// The flat collision outline of a model frame: a closed polygon of up to 16
// vertices in the plane z = 0. It is stored and copied with the frame;
// nothing tests against it here.
class CollisionShape {
public:
    static constexpr int32_t kMaxVertices = 16;

    CollisionShape() : mCount(0) {}

    int32_t count() const { return mCount; }
    const Tarvik::Math::Vector3& vertex(int32_t i) const { return *mVertices.element(i); }

    // A vertex beyond the 16th is dropped.
    void addVertex(const Tarvik::Math::Vector3& v);
    void scale(float s);
    // Edge i of the closed outline: vertex i and the next, both modulo the
    // count. An empty shape gives two zero vectors.
    void edge(Tarvik::Math::Vector3* out, int32_t i) const;

    // Replaces the shape from a "collision" element: "rect", then "polygon",
    // then the "vertex" attributes each replace what came before when
    // present, and "position" moves the result. More than 16 vertices are
    // cut to 16 and logged.
    void read(const Nml::Element& element);

private:
    FixedArray<Tarvik::Math::Vector3, kMaxVertices> mVertices;
    int32_t mCount;
};

} // namespace Picture
