#pragma once

#include "Tarvik/Base/Handle.h"
#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Math/Vector.h"

#include <cstddef>

namespace Tarvik::Scene {

class PrimitiveRendererImpl;

// Queues lines and screen rectangles with the states set before each, and
// draws the frame's queue from one vertex buffer in as few batches as the
// state changes allow. States start at their defaults again after each draw.
// Main thread only; the graphics manager must exist.
class PrimitiveRenderer : public Handle<PrimitiveRendererImpl> {
public:
    using Impl = PrimitiveRendererImpl;

    PrimitiveRenderer() = default;
    PrimitiveRenderer(std::nullptr_t) {}

    // Primitives beyond either capacity in one frame are dropped (and logged
    // once), never written.
    static PrimitiveRenderer create(int vertexCapacity, int batchCapacity);

    // The engine's blend modes 0..5.
    void setBlendMode(int mode);
    // 0 none, 1 counter-clockwise faces culled, 2 clockwise faces culled.
    void setCullMode(int mode);
    void enableDepthWrite(bool enable);
    void enableDepthTest(bool enable);
    // An empty handle draws untextured.
    void setTexture(Graphics::Texture texture);

    // Points in clip space (x and y from -1 to 1).
    void addLine(const Math::Vector3& a, const Math::Vector3& b, unsigned colorA, unsigned colorB);
    // Viewport pixels, origin top left, y downwards. A colour with any red,
    // green or blue shades from white (with its alpha) along p0.y to itself
    // along p1.y; a black one is flat.
    void addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, unsigned color, float depth);
    // The same with texture coordinates t0 at p0 and t1 at p1.
    void addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, const Math::Vector2& t0,
                      const Math::Vector2& t1, unsigned color, float depth);

    // Draws and empties the queue; between the manager's begin and end of drawing.
    void draw();

    // The engine's own access to the object behind the handle.
    PrimitiveRendererImpl* impl() const { return mImpl; }

private:
    explicit PrimitiveRenderer(PrimitiveRendererImpl* impl) : Handle<PrimitiveRendererImpl>(impl) {}
};

} // namespace Tarvik::Scene
