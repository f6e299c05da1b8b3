#pragma once

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/ReferenceType.h"
#include "Tarvik/Graphics/IndexBuffer.h"
#include "Tarvik/Graphics/VertexBuffer.h"
#include "platform/gpu/Device.h"

#include <cstdint>
#include <memory>

namespace Tarvik::Graphics {

// A device buffer and the number of elements it was created for.
template <class DeviceBuffer>
class BufferImpl : public ReferenceType {
public:
    // The byte size of `count` elements, which must fit the device's 32-bit
    // sizes: a product that wrapped would give the caller a smaller buffer
    // than it fills.
    static unsigned bytes(int count, unsigned elementSize)
    {
        std::uint64_t bytes = static_cast<std::uint64_t>(count < 0 ? 0 : count) * elementSize;
        ASSERT(count >= 0 && bytes <= 0xffffffffu && "buffer size out of range.");
        return static_cast<unsigned>(bytes);
    }

    // The whole buffer; a failed lock would leave the caller nothing to fill.
    void* lock()
    {
        void* data = nullptr;
        platform::gpu::Result result = mBuffer->lock(&data);
        ASSERT(result == platform::gpu::OK && "Lock : INVALID CALL");
        return data;
    }

    std::unique_ptr<DeviceBuffer> mBuffer;
    // Vertices or indices; the manager draws indexed primitives over a
    // vertex buffer's whole count.
    int mElementNumber = 0;
};

class VertexBufferImpl : public BufferImpl<platform::gpu::VertexBuffer> {};
class IndexBufferImpl : public BufferImpl<platform::gpu::IndexBuffer> {};

} // namespace Tarvik::Graphics
