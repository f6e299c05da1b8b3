/*
 * Creates buffers of 16-bit indices on the graphics manager's device and opens them for writing. A
 * caller creates one, locks it, fills it and unlocks it.
 */
#include "Tarvik/Graphics/IndexBuffer.h"

#include "BufferImpl.h"
#include "ManagerImpl.h"
#include "Tarvik/Base/Assert.h"

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

IndexBuffer IndexBuffer::create(int indexNumber)
{
    ASSERT(gManagerImpl && "IndexBuffer : the graphics manager must exist");
    auto* impl = new IndexBufferImpl;
    impl->mElementNumber = indexNumber;
    // The device wants bytes while the caller counts indices: 6 indices ask for 12 bytes.
    gpu::Result result = gManagerImpl->mDevice->createIndexBuffer(
        IndexBufferImpl::bytes(indexNumber, sizeof(std::uint16_t)), &impl->mBuffer);
    ASSERT(result != gpu::INVALID_CALL && "CreateIndexBuffer : INVALID CALL");
    ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateIndexBuffer : OUT OF VIDEO MEMORY");
    ASSERT(result != gpu::OUT_OF_MEMORY && "CreateIndexBuffer : OUT OF MEMORY");
    ASSERT(result == gpu::OK && "CreateIndexBuffer : failed");
    return IndexBuffer(impl);
}

std::uint16_t* IndexBuffer::lock()
{
    return static_cast<std::uint16_t*>(mImpl->lock());
}

// Takes the address of the caller's pointer to set it to null, so that the memory is not written
// through it after the unlock.
void IndexBuffer::unlock(std::uint16_t** indices)
{
    mImpl->mBuffer->unlock();
    *indices = nullptr;
}

int IndexBuffer::indexNumber() const
{
    return mImpl->mElementNumber;
}

} // namespace Tarvik::Graphics
