#pragma once

#include "PrimitiveBatcher.h"

#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/Graphics/VertexBuffer.h"

namespace Tarvik::Scene {

class PrimitiveDevice;

// The queue and the vertex buffer it writes into, which stays locked between
// draws.
class PrimitiveRendererImpl : public ReferenceType {
public:
    PrimitiveRendererImpl(int vertexCapacity, int batchCapacity);
    ~PrimitiveRendererImpl();

    void draw(PrimitiveDevice& device);

    PrimitiveBatcher mBatcher;
    Graphics::VertexBuffer mVertexBuffer;
    Graphics::Vertex* mVertices = nullptr;
};

} // namespace Tarvik::Scene
