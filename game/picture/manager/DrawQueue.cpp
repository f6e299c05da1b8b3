/*
 * Collects draws into layers and issues them later, layer by layer. The set picks a queue from the
 * state's flags; the queue copies the draw into a slot and holds its handles until flush. Slots
 * are raw storage, built on first use and reused afterwards, so mCount never exceeds mBuilt.
 */
#include "picture/manager/DrawQueue.h"

#include "picture/container/Texture.h"

namespace Picture {

DrawQueue::DrawQueue() : mBuilt(0), mCount(0), mDropped(0) {}

DrawQueue::~DrawQueue()
{
    // Runs to mBuilt, not mCount: after frames of 300 and 200 draws, 300 slots need destroying.
    for (int32_t i = 0; i < mBuilt; ++i) {
        slot(i).~Slot();
    }
}

void DrawQueue::add(const Texture* texture, const Batch& batch, const DrawState& state)
{
    if (mCount == kCapacity) {
        ++mDropped;
        return;
    }
    if (mCount == mBuilt) {
        new (mSlots[mBuilt]) Slot();
        ++mBuilt;
    }
    Slot& entry = slot(mCount);
    // A draw without a texture overwrites the handle with an empty one, as the slot may be a
    // reused one.
    entry.texture = texture ? texture->engineTexture() : Tarvik::Graphics::Texture();
    entry.geometry = batch.geometry;
    entry.state = state;
    ++mCount;
}

void DrawQueue::flush()
{
    for (int32_t i = 0; i < mCount; ++i) {
        Slot& entry = slot(i);
        BatchGeometry& geometry = entry.geometry;
        Tarvik::Graphics::Texture& texture = entry.texture;
        if (geometry.vertices) {
            geometry.drawNow(texture, entry.state);
        }
        // Also done for entries without vertices, which are not drawn but still occupy a slot.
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
    // Listed in the order of the Layer enum, which indexes it. A layer not chosen keeps its
    // entries for a later flush.
    const bool chosen[kLayerCount] = {background, depthWrite, translucent, frontEnd};
    for (int32_t layer = 0; layer < kLayerCount; ++layer) {
        if (chosen[layer]) {
            queue(layer).flush();
        }
    }
}

const char* DrawQueueSet::layerName(int32_t layer)
{
    static const char* const kNames[kLayerCount] = {"background", "depth-writing", "translucent", "front end"};
    return layer >= 0 && layer < kLayerCount ? kNames[layer] : "unknown";
}

} // namespace Picture
