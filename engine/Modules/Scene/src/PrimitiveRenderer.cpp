/*
 * Ties the primitive queue to a vertex buffer and offers both through a handle. The buffer is
 * locked from construction on, so primitives go straight into it; draw() unlocks it, has the
 * batches sent, then locks it again and restarts the queue on the new pointer. The public methods
 * only forward to the queue or to draw().
 */
#include "PrimitiveRendererImpl.h"
#include "HandleDefinitions.h"

#include "PrimitiveDevice.h"

#include "Tarvik/Scene/PrimitiveRenderer.h"

namespace Tarvik {

template class Handle<Scene::PrimitiveRendererImpl>;

} // namespace Tarvik

namespace Tarvik::Scene {

PrimitiveRendererImpl::PrimitiveRendererImpl(int vertexCapacity, int batchCapacity)
    : mBatcher(vertexCapacity, batchCapacity), mVertexBuffer(Graphics::VertexBuffer::create(vertexCapacity))
{
    mVertices = mVertexBuffer.lock();
    mBatcher.restart(mVertices);
}

// The queue lets go of its textures and its pointer before the memory behind that pointer is
// unlocked.
PrimitiveRendererImpl::~PrimitiveRendererImpl()
{
    mBatcher.restart(nullptr);
    if (mVertices != nullptr) {
        mVertexBuffer.unlock(&mVertices);
    }
}

void PrimitiveRendererImpl::draw(PrimitiveDevice& device)
{
    // The vertices must be handed back before the device draws from them, so nothing can be queued
    // from here until the buffer is locked again.
    mVertexBuffer.unlock(&mVertices);
    device.setVertexBuffer(mVertexBuffer);

    // This is the state drawBatches() takes for granted. It sends only differences, so a value
    // left over from other drawing would otherwise stay in force.
    Math::Matrix44 identity;
    identity.setIdentity();
    Math::Matrix34 world;
    world.setIdentity();
    device.setProjectionViewMatrix(identity);
    device.setWorldMatrix(world);
    device.setTexture(Graphics::Texture());
    device.enableDepthWrite(true);
    device.enableDepthTest(false);
    device.setBlendMode(0);
    device.setCullMode(0);
    device.setDiffuseColor(Math::Vector3(1.f, 1.f, 1.f));
    device.enablePixelShader(0);

    int width = 0;
    int height = 0;
    device.getViewportSize(&width, &height);
    mBatcher.drawBatches(device, width, height);

    // The buffer is unbound before it is locked for the next frame. The pointer may differ from
    // the last one, so the queue has to be restarted with it.
    device.setVertexBuffer(Graphics::VertexBuffer());
    mVertices = mVertexBuffer.lock();
    mBatcher.restart(mVertices);
    // The last batch's texture is still set on the device at this point.
    device.setTexture(Graphics::Texture());
}

PrimitiveRenderer PrimitiveRenderer::create(int vertexCapacity, int batchCapacity)
{
    return PrimitiveRenderer(new PrimitiveRendererImpl(vertexCapacity, batchCapacity));
}

void PrimitiveRenderer::setBlendMode(int mode)
{
    mImpl->mBatcher.setBlendMode(mode);
}

void PrimitiveRenderer::setCullMode(int mode)
{
    mImpl->mBatcher.setCullMode(mode);
}

void PrimitiveRenderer::enableDepthWrite(bool enable)
{
    mImpl->mBatcher.enableDepthWrite(enable);
}

void PrimitiveRenderer::enableDepthTest(bool enable)
{
    mImpl->mBatcher.enableDepthTest(enable);
}

void PrimitiveRenderer::setTexture(Graphics::Texture texture)
{
    mImpl->mBatcher.setTexture(texture);
}

void PrimitiveRenderer::addLine(const Math::Vector3& a, const Math::Vector3& b, unsigned colorA, unsigned colorB)
{
    mImpl->mBatcher.addLine(a, b, colorA, colorB);
}

void PrimitiveRenderer::addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, unsigned color, float depth)
{
    // With both texture corners at (0, 0) all six vertices address the same point of whatever
    // texture is set.
    mImpl->mBatcher.addRectangle(p0, p1, Math::Vector2(0.f, 0.f), Math::Vector2(0.f, 0.f), color, depth);
}

void PrimitiveRenderer::addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, const Math::Vector2& t0,
                                     const Math::Vector2& t1, unsigned color, float depth)
{
    mImpl->mBatcher.addRectangle(p0, p1, t0, t1, color, depth);
}

void PrimitiveRenderer::draw()
{
    mImpl->draw(graphicsDevice());
}

} // namespace Tarvik::Scene
