/*
 * Allocates a device buffer sized for a given number of vertices and hands out a typed pointer for
 * filling it. create needs the graphics manager to exist already; after that a caller pairs lock
 * with unlock, which also clears the caller's pointer.
 */
#include "Tarvik/Graphics/VertexBuffer.h"

#include "BufferImpl.h"
#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

VertexBuffer VertexBuffer::create(int vertexNumber)
{
    ASSERT(gManagerImpl && "VertexBuffer : the graphics manager must exist");
    auto* impl = new VertexBufferImpl;
    // Kept in vertices, not bytes, because vertexNumber returns it unchanged.
    impl->mElementNumber = vertexNumber;
    gpu::Result result = gManagerImpl->mDevice->createVertexBuffer(
        VertexBufferImpl::bytes(vertexNumber, sizeof(Vertex)), &impl->mBuffer);
    ASSERT(result != gpu::INVALID_CALL && "CreateVertexBuffer : INVALID CALL");
    ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateVertexBuffer : OUT OF VIDEO MEMORY");
    ASSERT(result != gpu::OUT_OF_MEMORY && "CreateVertexBuffer : OUT OF MEMORY");
    ASSERT(result == gpu::OK && "CreateVertexBuffer : failed");
    return VertexBuffer(impl);
}

Vertex* VertexBuffer::lock()
{
    return static_cast<Vertex*>(mImpl->lock());
}

void VertexBuffer::unlock(Vertex** vertices)
{
    mImpl->mBuffer->unlock();
    *vertices = nullptr;
}

int VertexBuffer::vertexNumber() const
{
    return mImpl->mElementNumber;
}

} // namespace Tarvik::Graphics
