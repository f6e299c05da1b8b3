/*
 * Binds textures and buffers to the device and issues the draw calls. The manager holds a handle
 * to what is bound, which keeps the object alive and lets a repeated binding return without a
 * device call. Each draw first uploads the shader constants marked as changed, then makes sure
 * that a texture is bound.
 */
#include "ManagerImpl.h"

#include "BufferImpl.h"
#include "Tarvik/Base/Assert.h"
#include "TextureImpl.h"

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

namespace {

// An unknown type stops at the assertion; where assertions are compiled out it draws as a triangle
// list.
gpu::PrimitiveKind primitiveKind(int primitiveType)
{
    switch (primitiveType) {
    case PRIMITIVE_TRIANGLE:
        return gpu::PT_TRIANGLELIST;
    case PRIMITIVE_LINE:
        return gpu::PT_LINELIST;
    case PRIMITIVE_POINT:
        return gpu::PT_POINTLIST;
    default:
        ASSERT(0);
        return gpu::PT_TRIANGLELIST;
    }
}

} // namespace

// Each binding replaces the manager's reference only after the device has let
// go of the old object, which may be its last reference.
void ManagerImpl::setTexture(const Texture& texture)
{
    if (texture == mCurrentTexture) {
        return;
    }
    // An empty handle unbinds, as the device is then given null.
    gpu::Result result = mDevice->setTexture(0, texture ? texture.impl()->deviceTexture() : nullptr);
    ASSERT(result != gpu::INVALID_CALL && "SetTexture : INVALID CALL");
    mCurrentTexture = texture;
}

void ManagerImpl::setVertexBuffer(const VertexBuffer& vertexBuffer)
{
    if (vertexBuffer == mCurrentVertexBuffer) {
        return;
    }
    // The stride is fixed, so each vertex buffer bound here must hold elements laid out as Vertex.
    gpu::Result result = mDevice->setStreamSource(0, vertexBuffer ? vertexBuffer.impl()->mBuffer.get() : nullptr, 0,
                                                  sizeof(Vertex));
    ASSERT(result != gpu::INVALID_CALL && "SetStreamSource : INVALID CALL");
    mCurrentVertexBuffer = vertexBuffer;
}

void ManagerImpl::setIndexBuffer(const IndexBuffer& indexBuffer)
{
    if (indexBuffer == mCurrentIndexBuffer) {
        return;
    }
    gpu::Result result = mDevice->setIndices(indexBuffer ? indexBuffer.impl()->mBuffer.get() : nullptr);
    ASSERT(result != gpu::INVALID_CALL && "SetIndices : INVALID CALL");
    mCurrentIndexBuffer = indexBuffer;
}

// Drops the manager's references without a call to the device. A buffer or texture set afterwards
// differs from the empty handle, so it is bound anew.
void ManagerImpl::forgetBindings()
{
    mCurrentTexture.release();
    mCurrentVertexBuffer.release();
    mCurrentIndexBuffer.release();
}

// Uploading here rather than in the setters means that several changes between two draws cost one
// upload. Both draw functions must call this before they reach the device.
void ManagerImpl::prepareDraw()
{
    if (mLightingChanged) {
        sendLightingConstants();
        mLightingChanged = false;
    }
    if (mTransformChanged) {
        sendTransformConstants();
        mTransformChanged = false;
    }
}

void ManagerImpl::draw(int startVertex, int primitiveCount, int primitiveType)
{
    prepareDraw();
    ASSERT(mCurrentVertexBuffer && "VertexBuffer is not set.");
    // setTexture also records the white texture as current, so the following draws skip this step
    // until another binding replaces it.
    if (!mCurrentTexture) {
        setTexture(mWhiteTexture);
    }
    gpu::Result result = mDevice->drawPrimitive(primitiveKind(primitiveType), static_cast<unsigned>(startVertex),
                                                static_cast<unsigned>(primitiveCount));
    ASSERT(result == gpu::OK && "DrawPrimitive : INVALID CALL");
}

void ManagerImpl::drawIndexed(int startIndex, int primitiveCount, int primitiveType)
{
    prepareDraw();
    ASSERT(mCurrentIndexBuffer && "IndexBuffer is not set.");
    // Must hold before the draw call below, which reads the element count through this handle.
    ASSERT(mCurrentVertexBuffer && "VertexBuffer is not set.");
    if (!mCurrentTexture) {
        setTexture(mWhiteTexture);
    }
    gpu::Result result = mDevice->drawIndexedPrimitive(
        primitiveKind(primitiveType), 0, 0, static_cast<unsigned>(mCurrentVertexBuffer.impl()->mElementNumber),
        static_cast<unsigned>(startIndex), static_cast<unsigned>(primitiveCount));
    ASSERT(result == gpu::OK && "DrawPrimitive : INVALID CALL");
}

} // namespace Tarvik::Graphics
