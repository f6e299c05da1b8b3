/*
 * Turns shape data or a rectangle into vertex and index buffers and draws them. buildFromShape and
 * buildQuad only prepare arrays; build converts them to world units and texture fractions and
 * fills the buffers. A draw works on its own copy of the caller's state, completes it from the
 * material and the owner, and then either goes straight to the device or waits in the manager's
 * queues. The texture has to be set before building, because its size is worked into the vertices.
 */
#include "picture/batch/Batch.h"

#include "foundation/containers/Array2D.h"
#include "picture/container/Container.h"
#include "picture/container/Texture.h"
#include "picture/draw/DrawState.h"
#include "picture/draw/Material.h"
#include "picture/manager/Manager.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Graphics/Manager.h"

namespace Picture {

void BatchGeometry::release()
{
    vertices.release();
    indices.release();
}

void BatchGeometry::drawNow(const Tarvik::Graphics::Texture& texture, const DrawState& state) const
{
    Manager& manager = *Manager::instance();
    // Tested before any device state is touched, so a skipped frame leaves the matrices and
    // buffers as they were.
    if (manager.isSkipping() || triangleCount == 0) {
        return;
    }
    if (texture) {
        Tarvik::Graphics::Texture image = texture;
        if (!image.isReady()) {
            return;
        }
    }
    // A negative count in the state asks for the whole geometry.
    int32_t count = state.triangleCount < 0 ? triangleCount : state.triangleCount;
    // The state's start counts indices while the count is in triangles. With 10 triangles and a
    // first index of 6, the range starts at triangle 2 and at most 8 are drawn.
    const int32_t first = state.firstIndex / 3;
    if (first + count > triangleCount) {
        count = triangleCount - first;
    }
    // A range that starts at or past the last triangle holds nothing (and a
    // negative count would reach the device).
    if (count <= 0) {
        return;
    }

    // The screen is inverted around the draw, so that only this draw ends
    // up inverted.
    if (state.negative) {
        manager.drawNegativeOverlay();
    }
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.setProjectionViewMatrix(state.frontEnd ? manager.frontEndMatrix() : manager.projectionViewMatrix());
    graphics.setWorldMatrix(state.world);
    graphics.setVertexBuffer(vertices);
    graphics.setIndexBuffer(indices);
    graphics.setTexture(texture);
    graphics.setEyePosition(manager.camera().eye());
    state.apply();
    graphics.drawIndexed(state.firstIndex, count, Tarvik::Graphics::PRIMITIVE_TRIANGLE);
    // The manager's tally gets the count after the cut, so it matches what was sent to the device.
    manager.addTriangles(count);
    if (state.negative) {
        manager.drawNegativeOverlay();
    }
}

Batch::Batch() : built(false), texture(nullptr), material(nullptr), owner(nullptr) {}

Batch::~Batch()
{
    geometry.release();
}

// Reads the texture's size, so a texture assigned later would find coordinates still in the old
// scale.
void Batch::build(const ShapeBuilder::Vertex* vertices, int32_t vertexCount, const int32_t* indices,
                  int32_t indexCount)
{
    built = true;
    geometry.triangleCount = indexCount / 3;
    if (vertexCount <= 0) {
        return;
    }
    geometry.release();

    float uScale = 1.0f;
    float vScale = 1.0f;
    if (texture) {
        // The size has to be known before the divisions below.
        texture->ensureSize();
        // An image that could not be read has no size to divide by.
        uScale = texture->width() > 0 ? 1.0f / static_cast<float>(texture->width()) : 0.0f;
        vScale = texture->height() > 0 ? 1.0f / static_cast<float>(texture->height()) : 0.0f;
    }
    geometry.vertices = Tarvik::Graphics::VertexBuffer::create(vertexCount);
    Tarvik::Graphics::Vertex* out = geometry.vertices.lock();
    for (int32_t i = 0; i < vertexCount; ++i) {
        const ShapeBuilder::Vertex& in = vertices[i];
        Tarvik::Graphics::Vertex& vertex = out[i];
        // Game units become world units here, once; the vertices in the buffer need no further
        // scaling.
        vertex.x = in.position.x * GameMath::kWorldPerGame;
        vertex.y = in.position.y * GameMath::kWorldPerGame;
        vertex.z = in.position.z * GameMath::kWorldPerGame;
        vertex.w = 1.0f;
        vertex.nx = in.normal.x;
        vertex.ny = in.normal.y;
        vertex.nz = in.normal.z;
        vertex.color = in.color.toARGB();
        // Texels become fractions of the image: u = 64 on a texture 256 wide gives 0.25.
        vertex.u = texture ? in.uv.x * uScale : in.uv.x;
        vertex.v = texture ? in.uv.y * vScale : in.uv.y;
    }
    geometry.vertices.unlock(&out);

    if (indexCount <= 0) {
        return;
    }
    geometry.indices = Tarvik::Graphics::IndexBuffer::create(indexCount);
    uint16_t* index = geometry.indices.lock();
    for (int32_t i = 0; i < indexCount; ++i) {
        // The index buffer holds 16-bit entries, so a batch can address vertices 0 to 65535.
        index[i] = static_cast<uint16_t>(indices[i] & 0xffff);
    }
    geometry.indices.unlock(&index);
}

void Batch::buildFromShape(const ShapeBuilder& builder)
{
    const int32_t vertexCount = builder.vertexCount();
    const int32_t indexCount = builder.indexCount();
    // The builder hands its indices out one at a time.
    Array2D<int32_t> indices(indexCount);
    for (int32_t i = 0; i < indexCount; ++i) {
        *indices.element(i) = builder.index(i);
    }
    // Without vertices there is no vertex 0 to point at, so null goes in with the zero count.
    build(vertexCount > 0 ? &builder.vertex(0) : nullptr, vertexCount, indices.element(0), indexCount);
}

// Corners run top left, top right, bottom right, bottom left, and the texture coordinates follow
// the same order. With x = 10, width = 64 and scaleX = 2 the rectangle spans -54 to 74; with y =
// 20, height = 32 and scaleY = 1 it spans -36 to -4, since y is negated.
void Batch::buildQuad(float u, float v, float width, float height, uint32_t color, float x, float y, float z,
                      float scaleX, float scaleY, bool flipNormal, bool inset)
{
    const float halfWidth = width * scaleX / 2.0f;
    const float halfHeight = height * scaleY / 2.0f;
    const float positions[4][2] = {{x - halfWidth, halfHeight - y},
                                   {x + halfWidth, halfHeight - y},
                                   {x + halfWidth, -halfHeight - y},
                                   {x - halfWidth, -halfHeight - y}};
    // With inset, a strip 64 texels wide starting at u = 0 is sampled from 1 to 63, which keeps
    // neighbouring texels out of its border.
    const float in = inset ? 1.0f : 0.0f;
    const float uvs[4][2] = {
        {u + in, v + in}, {u + width - in, v + in}, {u + width - in, v + height - in}, {u + in, v + height - in}};
    ShapeBuilder::Vertex corners[4];
    for (int32_t i = 0; i < 4; ++i) {
        corners[i].uv = Tarvik::Math::Vector2(uvs[i][0], uvs[i][1]);
        corners[i].position = Tarvik::Math::Vector3(positions[i][0], positions[i][1], z);
        corners[i].normal = Tarvik::Math::Vector3(0.0f, 0.0f, flipNormal ? -1.0f : 1.0f);
        corners[i].color.setARGB(color);
    }
    // Two triangles share the diagonal from corner 0 to corner 2, both counter-clockwise with y
    // up. flipNormal changes the normals but not this winding.
    const int32_t indices[6] = {0, 2, 1, 0, 3, 2};
    build(corners, 4, indices, 6);
}

void Batch::draw(const DrawState& state) const
{
    draw(texture, state);
}

void Batch::draw(Texture* image, const DrawState& state) const
{
    // The caller's state is const and may serve other draws, so the changes go into a copy.
    DrawState p = state;
    if (material) {
        p.compose(*material);
    }
    // The owner can only switch clamping on; a state or material that already asks for it keeps
    // it.
    if (owner && owner->clampsTextures()) {
        p.clampTexture = true;
    }
    // Both steps run before the branch, so an immediate draw and a queued one receive the same
    // finished state.
    p.applyReverse();
    p.resolveSprite();
    if (p.immediate) {
        drawNow(image, p);
    } else {
        Manager::instance()->queues().add(image, *this, p);
    }
}

void Batch::drawNow(Texture* image, const DrawState& state) const
{
    if (image) {
        // A draw that finds the image loaded ends its pending state.
        image->poll();
    }
    // A null image becomes an empty engine texture, which the geometry takes as an untextured
    // draw.
    geometry.drawNow(image ? image->engineTexture() : Tarvik::Graphics::Texture(), state);
}

} // namespace Picture
