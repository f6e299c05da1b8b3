#include "picture/manager/DrawQueue.h"

#include "picture/container/Texture.h"

namespace Picture {

DrawQueue::DrawQueue() : mCount(0), mDropped(0) {}

void DrawQueue::add(const Texture* texture, const Batch& batch, const DrawState& state)
{
    if (mCount == kCapacity) {
        ++mDropped;
        return;
    }
    *mTextures.element(mCount) = texture ? texture->engineTexture() : Tarvik::Graphics::Texture();
    *mGeometries.element(mCount) = batch.geometry;
    *mStates.element(mCount) = state;
    ++mCount;
}

void DrawQueue::flush()
{
    for (int32_t i = 0; i < mCount; ++i) {
        BatchGeometry& geometry = *mGeometries.element(i);
        Tarvik::Graphics::Texture& texture = *mTextures.element(i);
        if (geometry.vertices) {
            geometry.drawNow(texture, *mStates.element(i));
        }
        geometry.release();
        texture.release();
    }
    mCount = 0;
}

int32_t DrawQueue::takeDropped()
{
    const int32_t dropped = mDropped;
    mDropped = 0;
    return dropped;
}

void DrawQueueSet::add(const Texture* texture, const Batch& batch, const DrawState& state)
{
    Layer layer = TRANSLUCENT;
    if (state.background) {
        layer = BACKGROUND;
    } else if (state.frontEnd) {
        layer = FRONT_END;
    } else if (state.depthWrite) {
        layer = DEPTH_WRITE;
    }
    queue(layer).add(texture, batch, state);
}

void DrawQueueSet::flush(bool background, bool depthWrite, bool translucent, bool frontEnd)
{
    const bool chosen[kLayerCount] = {background, depthWrite, translucent, frontEnd};
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        if (chosen[layer]) {
            queue(layer).flush();
        }
    }
}

int32_t DrawQueueSet::takeDropped()
{
    int32_t dropped = 0;
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        dropped += queue(layer).takeDropped();
    }
    return dropped;
}

} // namespace Picture
