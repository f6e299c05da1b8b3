#pragma once

#include "foundation/containers/Array2D.h"
#include "picture/color/Color.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Curve;
class VectorCurve;

namespace Nml {
class Element;
}

namespace Picture {

class BakedLightSet;

// What every primitive is given: the texture rectangle in texture pixels and
// the extent of the shape in document units (400 to a world unit). Shapes
// span -size/2 .. size/2 unless their type says otherwise.
struct ShapeParameters {
    float x = 0.f;
    float y = 0.f;
    float width = 1.f;
    float height = 1.f;
    Tarvik::Math::Vector3 size = Tarvik::Math::Vector3(1.f, 1.f, 1.f);
};

// Scale first, then turns about z, x and y (degrees), then the move; the
// colour multiplies every vertex colour.
struct ShapeTransform {
    Tarvik::Math::Vector3 position = Tarvik::Math::Vector3(0.f, 0.f, 0.f);
    Tarvik::Math::Vector3 scale = Tarvik::Math::Vector3(1.f, 1.f, 1.f);
    Tarvik::Math::Vector3 rotation = Tarvik::Math::Vector3(0.f, 0.f, 0.f);
    bool reverseNormals = false;
    Color color;
};

// The colours of a belt's two edges: alpha and red, green, blue curves for
// side 0 and side 1 (both may name the same curves).
struct BeltSides {
    const Curve* transparency[2];
    const VectorCurve* color[2];
};

// A triangle mesh collected in memory: vertices (texture coordinates,
// position, normal, colour) and three indices per triangle. Picture batches
// turn it into vertex and index buffers; the field's terrain is built and lit
// with it too. Main thread only.
//
// The arrays never grow: an operation that would need more room than is left
// adds nothing and marks the builder overflowed, so no shape is ever written
// past the end of its arrays. Every primitive appends to what the builder
// holds; composite shapes build each piece in a builder of its own and merge
// it.
class ShapeBuilder {
public:
    struct Vertex {
        Tarvik::Math::Vector2 uv;
        Tarvik::Math::Vector3 position;
        Tarvik::Math::Vector3 normal;
        Color color; // opaque white in a new vertex
    };

    // The room a shape element of a picture document is read into; indices
    // below it always fit a 16-bit index buffer.
    static constexpr int32_t kDocumentCapacity = 4096;
    static_assert(kDocumentCapacity <= 65536, "a batch's indices must fit 16 bits");

    ShapeBuilder(int32_t vertexCapacity, int32_t indexCapacity);
    ShapeBuilder(const ShapeBuilder&) = delete;
    ShapeBuilder& operator=(const ShapeBuilder&) = delete;

    int32_t vertexCount() const { return mVertexCount; }
    int32_t indexCount() const { return mIndexCount; }
    int32_t vertexCapacity() const { return mVertices.count(); }
    int32_t indexCapacity() const { return mIndices.count(); }
    const Vertex& vertex(int32_t i) const { return *mVertices.element(i); }
    Vertex& vertex(int32_t i) { return *mVertices.element(i); }
    int32_t index(int32_t i) const { return *mIndices.element(i); }
    // True once an operation was refused for want of room.
    bool overflowed() const { return mOverflowed; }
    // Empty again, and no longer overflowed.
    void clear();

    // Appends copies of the other's vertices and its indices moved past this
    // builder's vertices.
    void merge(const ShapeBuilder& other);
    void applyTransform(const ShapeTransform& transform);
    // Component-wise, alpha too, without clamping.
    void applyColor(const Color& color);
    // c1 at the vertex that lies least far along the direction, c2 at the one
    // that lies farthest.
    void gradateLinear(const Color& c1, const Color& c2, const Tarvik::Math::Vector3& direction);
    // c1 at the centre to c2 at the farthest vertex, baked as one light.
    void gradateRadial(const Color& c1, const Color& c2, const Tarvik::Math::Vector3& centre);
    void bake(const BakedLightSet& lights);
    // Appends ready-made vertices and triangles whose indices count from the
    // first of the given vertices; false, adding nothing, when they do not fit.
    bool append(const Vertex* vertices, int32_t vertexCount, const int32_t* indices, int32_t indexCount);

    // The primitives.
    void addQuad(const ShapeParameters& parameters);
    void addPolygon(const ShapeParameters& parameters, int32_t sides);
    // Nothing is added for a degenerate triangle.
    void setTriangle(const Tarvik::Math::Vector2 (&uvs)[3], const Tarvik::Math::Vector3 (&positions)[3],
                     const Tarvik::Math::Vector3 (&normals)[3]);
    void setFlatTriangle(const Tarvik::Math::Vector2 (&uvs)[3], const Tarvik::Math::Vector3 (&positions)[3]);
    // Sweeps the profile (radius, height) around the z axis over the steps
    // first .. last of a circle cut into segments (last -1: segments).
    // profileNormals (radial, height) may be null: each point then takes its
    // normal from its neighbours.
    void lathe(const float* radii, const float* heights, const Tarvik::Math::Vector2* profileNormals,
               int32_t count, int32_t segments, int32_t first, int32_t last, const ShapeParameters& parameters);
    // The full circle, with as many segments as the shape's width calls for.
    void latheAuto(const float* radii, const float* heights, const Tarvik::Math::Vector2* profileNormals,
                   int32_t count, const ShapeParameters& parameters);
    static int32_t autoSegments(const ShapeParameters& parameters);

    // Reads one shape element of a picture document into this (empty)
    // builder. A shape that does not fit is refused whole: the builder is
    // left empty, a line naming the document is logged and the result is
    // false. Bad parameters of a single type are logged the same way and that
    // type builds nothing.
    bool read(const Nml::Element& element, const char* documentName);

    // The shape types of picture documents; each fills an empty builder.
    void addCylinder(const ShapeParameters& parameters, bool top, bool bottom, float proportion);
    void addUfo(const ShapeParameters& parameters);
    void addSphere(const ShapeParameters& parameters, int32_t start, int32_t end);
    void addCube(const ShapeParameters& parameters, bool top, bool bottom);
    void addDice(const ShapeParameters& parameters, int32_t netWidth, int32_t netHeight, int32_t netDepth);
    void addTree(const ShapeParameters& parameters, int32_t number);
    void addOctahedron(const ShapeParameters& parameters);
    void addRectPyramid(const ShapeParameters& parameters, bool bottom);
    void addTorus(const ShapeParameters& parameters);
    void addHole(const ShapeParameters& parameters);
    void addPrism(const ShapeParameters& parameters, int32_t number, int32_t density, bool top, bool bottom,
                  bool side, float topProportion, float bottomProportion);
    void addGear(const ShapeParameters& parameters, int32_t teeth);
    void addBullet(const ShapeParameters& parameters, bool bottom);
    void addStar(const ShapeParameters& parameters, int32_t vertices, bool top, bool bottom, bool side, float sharp);
    void addBipyramid(const ShapeParameters& parameters, int32_t vertices, bool top, bool bottom, float sharp);
    void addRock(const ShapeParameters& parameters);
    void addBelt(const ShapeParameters& parameters, float time, const VectorCurve& path, const VectorCurve& axis,
                 const Curve& width, const BeltSides& sides);
    void addBeltBetween(const ShapeParameters& parameters, float time, const VectorCurve& path0,
                        const VectorCurve& path1, const BeltSides& sides);
    void addDoubleSpiral(const ShapeParameters& parameters, float rotate);

    // The builders behind "prism", "star", "gear" and "bipyramid": a prism or
    // a pair of pyramids over a polygon of points on the unit circle's scale.
    void addPrismOnPolygon(const Tarvik::Math::Vector2* points, int32_t count, const ShapeParameters& parameters,
                           bool top, bool bottom, bool side, float topProportion, float bottomProportion);
    void addPyramidsOnPolygon(const Tarvik::Math::Vector2* points, int32_t count,
                              const ShapeParameters& parameters, bool top, bool bottom);

private:
    // True when that many more vertices and indices fit; otherwise the
    // builder is marked overflowed.
    bool makeRoom(int32_t vertices, int32_t indices);
    // A piece built elsewhere, transformed and merged.
    void mergeTransformed(ShapeBuilder& piece, const ShapeTransform& transform);
    // Triangles (i, i + 1, i + 2) over the vertices from the first on; with
    // skipFlat only those whose corners are not in a line.
    void addStrip(int32_t firstVertex, bool skipFlat);

    Array2D<Vertex> mVertices;
    Array2D<int32_t> mIndices;
    int32_t mVertexCount;
    int32_t mIndexCount;
    bool mOverflowed;
};

} // namespace Picture
