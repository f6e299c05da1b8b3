#pragma once

#include "foundation/text/String.h"
#include "picture/shape/ShapeBuilder.h"

#include "Tarvik/Graphics/IndexBuffer.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/VertexBuffer.h"

#include <cstdint>

namespace Picture {

class Container;
class DrawState;
class Material;
class Texture;

// The device side of a batch: what a draw queue holds on to while a draw
// waits to be flushed. Copies share the buffers.
class BatchGeometry {
public:
    BatchGeometry() : triangleCount(0) {}

    void release();
    // Draws at once with the graphics manager, unless the frame is skipped,
    // there is nothing to draw or the texture is still loading; an empty
    // texture draws untextured. The state's triangle range is kept within
    // the geometry, and a range that starts past its end draws nothing.
    void drawNow(const Tarvik::Graphics::Texture& texture, const DrawState& state) const;

    Tarvik::Graphics::VertexBuffer vertices;
    Tarvik::Graphics::IndexBuffer indices;
    int32_t triangleCount;
};

// Geometry of a picture document, built once from shape data or a textured
// rectangle and drawn with its texture and material. The picture manager
// must exist while a batch is drawn.
class Batch {
public:
    Batch();
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    // Positions in game units; texture coordinates in texels of the batch's
    // texture (waited for when its size is not declared), else as given.
    // Without vertices the old buffers stay.
    void build(const ShapeBuilder::Vertex* vertices, int32_t vertexCount, const int32_t* indices, int32_t indexCount);
    void buildFromShape(const ShapeBuilder& builder);
    // A width x height rectangle, scaled, centred on (x, -y) at depth z, its
    // texture v growing downwards; inset moves each texture corner one texel
    // inwards.
    void buildQuad(float u, float v, float width, float height, uint32_t color, float x, float y, float z,
                   float scaleX, float scaleY, bool flipNormal, bool inset);

    // The state composed with the batch's material, mirrored and turned to
    // the camera, then drawn at once when immediate, else queued in the
    // picture manager's draw queues. A null texture draws untextured.
    void draw(const DrawState& state) const;
    void draw(Texture* texture, const DrawState& state) const;
    void drawNow(Texture* texture, const DrawState& state) const;

    BatchGeometry geometry;
    bool built;
    Texture* texture;   // not owned; may be null
    Material* material; // not owned; may be null
    String name;
    Container* owner;
};

} // namespace Picture
