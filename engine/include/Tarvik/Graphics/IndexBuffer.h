#pragma once

#include "Tarvik/Base/Handle.h"

#include <cstddef>
#include <cstdint>

namespace Tarvik::Graphics {

class IndexBufferImpl;

// 16-bit indices on the device, locked whole. The contents survive a device
// reset. The graphics manager must exist.
class IndexBuffer : public Handle<IndexBufferImpl> {
public:
    IndexBuffer() = default;
    IndexBuffer(std::nullptr_t) {}

    static IndexBuffer create(int indexNumber);

    std::uint16_t* lock();
    // Unlocks and sets the caller's pointer to null.
    void unlock(std::uint16_t** indices);
    int indexNumber() const;

    // The engine's own access to the object behind the handle.
    IndexBufferImpl* impl() const { return mImpl; }

private:
    explicit IndexBuffer(IndexBufferImpl* impl) : Handle<IndexBufferImpl>(impl) {}
};

} // namespace Tarvik::Graphics
