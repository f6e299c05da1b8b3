#pragma once

#include "foundation/containers/FixedArray.h"
#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"

#include "Tarvik/Graphics/Texture.h"

#include <cstdint>

namespace Picture {

class Texture;

// Draws waiting for their layer: a texture, the geometry of a batch and a
// copy of its state, in fixed slots, drawn in order of insertion. Queuing
// never allocates; while queued, the buffers and the texture are held.
class DrawQueue {
public:
    static constexpr int32_t kCapacity = 4096;

    DrawQueue();
    DrawQueue(const DrawQueue&) = delete;
    DrawQueue& operator=(const DrawQueue&) = delete;

    // A full queue drops the draw; the drops are counted.
    void add(const Texture* texture, const Batch& batch, const DrawState& state);
    // Draws every entry at once, lets its handles go and empties the queue.
    void flush();

    int32_t count() const { return mCount; }
    // The draws dropped since the last call.
    int32_t takeDropped();

private:
    FixedArray<Tarvik::Graphics::Texture, kCapacity> mTextures;
    FixedArray<BatchGeometry, kCapacity> mGeometries;
    FixedArray<DrawState, kCapacity> mStates;
    int32_t mCount;
    int32_t mDropped;
};

// The picture manager's four layers, drawn in this order: the background,
// what writes depth (opaque), the translucent (depth test without depth
// writes) and the front end.
class DrawQueueSet {
public:
    enum Layer { BACKGROUND, DEPTH_WRITE, TRANSLUCENT, FRONT_END, kLayerCount };

    DrawQueueSet() = default;
    DrawQueueSet(const DrawQueueSet&) = delete;
    DrawQueueSet& operator=(const DrawQueueSet&) = delete;

    // Into the queue the state's flags choose: background first, then front
    // end, then depth write; the rest is translucent.
    void add(const Texture* texture, const Batch& batch, const DrawState& state);
    // Draws and empties the queues whose flag is set, in layer order.
    void flush(bool background, bool depthWrite, bool translucent, bool frontEnd);
    void flushAll() { flush(true, true, true, true); }

    DrawQueue& queue(int32_t layer) { return *mQueues.element(layer); }
    // The draws dropped by all four since the last call.
    int32_t takeDropped();

private:
    FixedArray<DrawQueue, kLayerCount> mQueues;
};

} // namespace Picture
