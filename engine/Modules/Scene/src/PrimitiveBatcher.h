#pragma once

#include "PrimitiveDevice.h"

#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Graphics/Vertex.h"
#include "Tarvik/Math/Vector.h"

#include <vector>

namespace Tarvik::Scene {

// The queue of the primitive renderer: a table of batches, each a run of
// primitives of one kind under one set of states, and the vertices written
// straight into the storage it is given (the locked vertex buffer).
//
// Batch 0 holds the defaults and is never drawn; it counts as holding
// primitives, so the first state change or primitive of a frame opens batch 1.
class PrimitiveBatcher {
public:
    enum Kind { KIND_NONE, KIND_LINES, KIND_RECTANGLES };

    struct Batch {
        Graphics::Texture texture;
        bool depthWrite = true;
        bool depthTest = false;
        int blendMode = 0;
        int cullMode = 0;
        Kind kind = KIND_NONE;
        int firstVertex = 0;
        int primitiveCount = 0;
    };

    PrimitiveBatcher(int vertexCapacity, int batchCapacity);

    // Where the next frame's vertices go: vertexCapacity records. The queue
    // starts empty, its states at the defaults.
    void restart(Graphics::Vertex* vertices);

    void setBlendMode(int mode);
    void setCullMode(int mode);
    void enableDepthWrite(bool enable);
    void enableDepthTest(bool enable);
    void setTexture(const Graphics::Texture& texture);

    void addLine(const Math::Vector3& a, const Math::Vector3& b, unsigned colorA, unsigned colorB);
    void addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, const Math::Vector2& t0,
                      const Math::Vector2& t1, unsigned color, float depth);

    // Sends the queued batches from the bound vertex buffer, telling the
    // device only the states that differ from the last ones sent; each batch
    // lets go of its texture. The device must be in the known state (identity
    // matrices, no texture, depth write on, depth test off, blend and cull 0).
    void drawBatches(PrimitiveDevice& device, int viewportWidth, int viewportHeight);

    // Batches 1 to the current one.
    int batchCount() const { return mCurrentBatch; }
    const Batch& batch(int index) const { return mBatches[static_cast<std::size_t>(index)]; }
    int vertexCount() const { return mVertexCount; }

private:
    // A new batch after the current one, with its texture and states and no
    // primitives; false when the table is full.
    bool openBatch();
    // Makes the current batch one that may take a changed state; false when
    // the table is full.
    bool prepareStateChange();
    // Makes the current batch one that takes a primitive of the kind; false
    // when the primitive must be dropped.
    bool prepareAdd(Kind kind, int vertices);
    void reportOverflow(const char* what);
    // Stores a changed state in a batch that holds no primitives yet.
    template <class T>
    void setState(T Batch::*state, const T& value);

    int mVertexCapacity;
    std::vector<Batch> mBatches;
    int mCurrentBatch = 0;
    int mVertexCount = 0;
    Graphics::Vertex* mVertices = nullptr;
    // The batch table ran full: everything up to the next frame is dropped,
    // so no primitive is drawn under states it was not given.
    bool mBatchesFull = false;
    bool mOverflowLogged = false;
};

} // namespace Tarvik::Scene
