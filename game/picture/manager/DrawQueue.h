#pragma once

#include "foundation/containers/FixedArray.h"
#include "picture/batch/Batch.h"
#include "picture/draw/DrawState.h"

#include "Tarvik/Graphics/Texture.h"

#include <cstdint>
#include <new>

namespace Picture {

class Texture;

// Draws waiting for their layer: a texture, the geometry of a batch and a
// copy of its state, in fixed slots, drawn in order of insertion. Queuing
// never allocates; while queued, the buffers and the texture are held. A
// slot is built the first time the queue reaches it: the four queues hold
// some megabytes of slots, of which a frame uses a few hundred.
class DrawQueue {
public:
    static constexpr int32_t kCapacity = 4096;

    DrawQueue();
    ~DrawQueue();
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
    struct Slot {
        Tarvik::Graphics::Texture texture;
        BatchGeometry geometry;
        DrawState state;
    };

    Slot& slot(int32_t index) { return *std::launder(reinterpret_cast<Slot*>(mSlots[index])); }

    alignas(Slot) unsigned char mSlots[kCapacity][sizeof(Slot)];
    int32_t mBuilt; // slots 0 .. mBuilt - 1 are built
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
    // The layer's name in a log line.
    static const char* layerName(int32_t layer);

private:
    FixedArray<DrawQueue, kLayerCount> mQueues;
};

} // namespace Picture
