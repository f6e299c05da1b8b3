/*
 * Keeps a mesh in two fixed arrays, of which only the elements below the two counts are live:
 * adding means writing past the counts and then raising them. Additions first ask makeRoom, which
 * refuses a piece whole and sets a flag that stays until clear. Transforms and colouring change
 * the live vertices in place and leave the indices alone; the radial gradient is baked as a single
 * light.
 */
#include "picture/shape/ShapeBuilder.h"

#include "picture/shape/BakedLight.h"
#include "picture/shape/MinMaxTracker.h"

#include "Tarvik/Math/Matrix.h"

namespace Picture {

using Tarvik::Math::Matrix34;
using Tarvik::Math::Vector3;

ShapeBuilder::ShapeBuilder(int32_t vertexCapacity, int32_t indexCapacity)
    : mVertexCount(0), mIndexCount(0), mOverflowed(false)
{
    mVertices.setSize(vertexCapacity);
    mIndices.setSize(indexCapacity);
}

// Only the counts go back to zero; the old elements stay in the arrays until later additions
// overwrite them.
void ShapeBuilder::clear()
{
    mVertexCount = 0;
    mIndexCount = 0;
    mOverflowed = false;
}

bool ShapeBuilder::makeRoom(int32_t vertices, int32_t indices)
{
    // Comparing with the room left, rather than adding to the counts, keeps a huge request from
    // overflowing the int. With 4096 slots and 4000 in use, 96 more fit and 97 do not.
    if (vertices < 0 || indices < 0 || vertices > vertexCapacity() - mVertexCount ||
        indices > indexCapacity() - mIndexCount) {
        mOverflowed = true;
        return false;
    }
    return true;
}

void ShapeBuilder::merge(const ShapeBuilder& other)
{
    // A piece that refused something is incomplete, so none of it is taken and the flag passes on.
    if (other.mOverflowed) {
        mOverflowed = true;
        return;
    }
    if (!makeRoom(other.mVertexCount, other.mIndexCount)) {
        return;
    }
    for (int32_t i = 0; i < other.mVertexCount; ++i) {
        *mVertices.element(mVertexCount + i) = *other.mVertices.element(i);
    }
    for (int32_t i = 0; i < other.mIndexCount; ++i) {
        *mIndices.element(mIndexCount + i) = *other.mIndices.element(i) + mVertexCount;
    }
    // Raised only after the indices are copied, as they are shifted by the old count: with 4
    // vertices held, the piece's index 0 becomes 4.
    mVertexCount += other.mVertexCount;
    mIndexCount += other.mIndexCount;
}

bool ShapeBuilder::append(const Vertex* vertices, int32_t vertexCount, const int32_t* indices, int32_t indexCount)
{
    if (!makeRoom(vertexCount, indexCount)) {
        return false;
    }
    for (int32_t i = 0; i < vertexCount; ++i) {
        *mVertices.element(mVertexCount + i) = vertices[i];
    }
    for (int32_t i = 0; i < indexCount; ++i) {
        *mIndices.element(mIndexCount + i) = indices[i] + mVertexCount;
    }
    mVertexCount += vertexCount;
    mIndexCount += indexCount;
    return true;
}

// The piece itself is changed, so merging it a second time this way would transform it twice.
void ShapeBuilder::mergeTransformed(ShapeBuilder& piece, const ShapeTransform& transform)
{
    piece.applyTransform(transform);
    merge(piece);
}

void ShapeBuilder::applyTransform(const ShapeTransform& transform)
{
    Matrix34 m;
    // Each call acts on points before the ones above it, so the calls stand in the reverse of the
    // order in which they take effect.
    m.setTranslation(transform.position.x, transform.position.y, transform.position.z);
    m.rotateY(transform.rotation.y);
    m.rotateX(transform.rotation.x);
    m.rotateZ(transform.rotation.z);
    m.scale(transform.scale);
    for (int32_t i = 0; i < mVertexCount; ++i) {
        Vertex& v = *mVertices.element(i);
        const Vector3 position = v.position;
        m.transform(&v.position, position);
        const Vector3 normal = v.normal;
        m.transformDirection(&v.normal, normal);
        if (transform.reverseNormals) {
            v.normal *= -1.f;
        }
        if (v.normal.squareLength() != 0.f) {
            v.normal.normalize();
        }
    }
    applyColor(transform.color);
}

void ShapeBuilder::applyColor(const Color& color)
{
    for (int32_t i = 0; i < mVertexCount; ++i) {
        mVertices.element(i)->color *= color;
    }
}

void ShapeBuilder::gradateLinear(const Color& c1, const Color& c2, const Vector3& direction)
{
    MinMaxTracker range;
    range.reset(0.f);
    for (int32_t i = 0; i < mVertexCount; ++i) {
        range.add(mVertices.element(i)->position.dot(direction), i);
    }
    // The direction need not have unit length, as its length cancels in the division. Projections
    // of -2, 0 and 2 give a span of 4 and t of 0, 0.5 and 1.
    const float span = range.max() - range.min();
    for (int32_t i = 0; i < mVertexCount; ++i) {
        Vertex& v = *mVertices.element(i);
        // Vertices that all project to one point take c1 rather than the
        // colour of a division by zero.
        const float t = span != 0.f ? (v.position.dot(direction) - range.min()) / span : 0.f;
        Color factor;
        factor.lerp(t, c1, c2);
        v.color *= factor;
    }
}

void ShapeBuilder::gradateRadial(const Color& c1, const Color& c2, const Vector3& centre)
{
    MinMaxTracker range;
    range.reset(0.f);
    for (int32_t i = 0; i < mVertexCount; ++i) {
        Vector3 offset;
        offset.setSub(mVertices.element(i)->position, centre);
        range.add(offset.length(), i);
    }
    BakedLightSet lights;
    lights.addLight(centre, c1, c2, range.max(), 0.f);
    bake(lights);
}

void ShapeBuilder::bake(const BakedLightSet& lights)
{
    const Color floor(0.f, 0.f, 0.f, 0.f);
    for (int32_t i = 0; i < mVertexCount; ++i) {
        Vertex& v = *mVertices.element(i);
        Color lit;
        lights.shade(lit, v.position, floor);
        v.color *= lit;
    }
}

} // namespace Picture
