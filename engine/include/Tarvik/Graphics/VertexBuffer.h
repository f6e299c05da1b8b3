#pragma once

#include "Tarvik/Base/Handle.h"
#include "Tarvik/Graphics/Vertex.h"

#include <cstddef>

namespace Tarvik::Graphics {

class VertexBufferImpl;

// Vertices of the engine's one layout on the device, locked whole. The
// contents survive a device reset. The graphics manager must exist.
class VertexBuffer : public Handle<VertexBufferImpl> {
public:
    VertexBuffer() = default;
    VertexBuffer(std::nullptr_t) {}

    static VertexBuffer create(int vertexNumber);

    Vertex* lock();
    // Unlocks and sets the caller's pointer to null.
    void unlock(Vertex** vertices);
    int vertexNumber() const;

    // The engine's own access to the object behind the handle.
    VertexBufferImpl* impl() const { return mImpl; }

private:
    explicit VertexBuffer(VertexBufferImpl* impl) : Handle<VertexBufferImpl>(impl) {}
};

} // namespace Tarvik::Graphics
