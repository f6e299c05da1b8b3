/*
 * Collects lines and rectangles as vertices in storage supplied by the caller, then replays them
 * with one draw call for each batch that holds primitives. A changed state or another kind of
 * primitive opens a new batch, unless the current one is still empty and can be reused. The order
 * of a frame is fixed: restart() supplies the storage, states and primitives are queued,
 * drawBatches() sends them, and restart() must come again before more is queued. When vertices or
 * batches run out, primitives are dropped and only the first such case is logged.
 */
#include "PrimitiveBatcher.h"

#include "Tarvik/Base/DebugStream.h"
#include "Tarvik/Math/Matrix.h"

#include <string>

namespace Tarvik::Scene {

namespace {

// Where the renderer writes no other value.
void writeVertex(Graphics::Vertex* vertex, float x, float y, float z, float u, float v, unsigned color)
{
    vertex->x = x;
    vertex->y = y;
    vertex->z = z;
    vertex->w = 1.f;
    vertex->nx = 0.f;
    vertex->ny = 0.f;
    vertex->nz = 0.f;
    vertex->color = color;
    vertex->u = u;
    vertex->v = v;
}

} // namespace

// The extra entry is batch 0, so a capacity of 4 gives five entries and batches 1 to 4 for
// drawing. A negative capacity counts as zero.
PrimitiveBatcher::PrimitiveBatcher(int vertexCapacity, int batchCapacity)
    : mVertexCapacity(vertexCapacity > 0 ? vertexCapacity : 0),
      mBatches(static_cast<std::size_t>(batchCapacity > 0 ? batchCapacity : 0) + 1)
{
}

// Textures are released before the batch index is reset, since the index tells which entries may
// still hold one. Null storage is allowed and makes prepareAdd() refuse every primitive. The
// overflow flag is left alone, so the message is not repeated each frame.
void PrimitiveBatcher::restart(Graphics::Vertex* vertices)
{
    for (int i = 1; i <= mCurrentBatch; ++i) {
        mBatches[static_cast<std::size_t>(i)].texture.release();
    }
    mVertices = vertices;
    mCurrentBatch = 0;
    mVertexCount = 0;
    mBatchesFull = false;
}

bool PrimitiveBatcher::openBatch()
{
    if (mCurrentBatch + 1 >= static_cast<int>(mBatches.size())) {
        return false;
    }
    const Batch& current = mBatches[static_cast<std::size_t>(mCurrentBatch)];
    // Both references stay valid because the table gets its full size in the constructor and never
    // grows.
    Batch& next = mBatches[static_cast<std::size_t>(mCurrentBatch) + 1];
    next.texture = current.texture;
    next.depthWrite = current.depthWrite;
    next.depthTest = current.depthTest;
    next.blendMode = current.blendMode;
    next.cullMode = current.cullMode;
    // Entries are reused from frame to frame, so what is not inherited must be reset here.
    next.kind = KIND_NONE;
    next.firstVertex = mVertexCount;
    next.primitiveCount = 0;
    ++mCurrentBatch;
    return true;
}

// One flag serves both messages: once the vertex buffer has been reported full, a full batch table
// is no longer logged, and the other way round.
void PrimitiveBatcher::reportOverflow(const char* what)
{
    if (!mOverflowLogged) {
        mOverflowLogged = true;
        gDebugStream << "PrimitiveRenderer : " << what << " full; primitives beyond it are dropped" << endl;
    }
}

// A batch without primitives is changed in place, so setting blend and cull mode before the next
// primitive costs one batch at most. Batch 0 must keep the defaults and is therefore never changed
// in place.
bool PrimitiveBatcher::prepareStateChange()
{
    if (mBatchesFull) {
        return false;
    }
    const Batch& current = mBatches[static_cast<std::size_t>(mCurrentBatch)];
    if ((mCurrentBatch == 0 || current.primitiveCount > 0) && !openBatch()) {
        mBatchesFull = true;
        reportOverflow("batch table");
        return false;
    }
    return true;
}

bool PrimitiveBatcher::prepareAdd(Kind kind, int vertices)
{
    if (mBatchesFull || mVertices == nullptr) {
        return false;
    }
    // Checked before a batch is opened, so a dropped primitive uses none up. Unlike a full batch
    // table this does not block the frame: with 8 vertices of which 6 are used, a second rectangle
    // is dropped but a line still fits.
    if (mVertexCount + vertices > mVertexCapacity) {
        reportOverflow("vertex buffer");
        return false;
    }
    const Batch& current = mBatches[static_cast<std::size_t>(mCurrentBatch)];
    // An empty batch takes either kind, whatever states were set in it.
    bool otherKind = mCurrentBatch == 0 || (current.primitiveCount > 0 && current.kind != kind);
    if (otherKind && !openBatch()) {
        mBatchesFull = true;
        reportOverflow("batch table");
        return false;
    }
    mBatches[static_cast<std::size_t>(mCurrentBatch)].kind = kind;
    return true;
}

// A value equal to the current one opens no batch, so callers may repeat states freely. The
// current batch is looked up again for the store, because prepareStateChange() may have moved on
// to a new one.
template <class T>
void PrimitiveBatcher::setState(T Batch::*state, const T& value)
{
    // Textures compare by identity, as every handle does.
    if (!(mBatches[static_cast<std::size_t>(mCurrentBatch)].*state == value) && prepareStateChange()) {
        mBatches[static_cast<std::size_t>(mCurrentBatch)].*state = value;
    }
}

void PrimitiveBatcher::setBlendMode(int mode)
{
    setState(&Batch::blendMode, mode);
}

void PrimitiveBatcher::setCullMode(int mode)
{
    setState(&Batch::cullMode, mode);
}

void PrimitiveBatcher::enableDepthWrite(bool enable)
{
    setState(&Batch::depthWrite, enable);
}

void PrimitiveBatcher::enableDepthTest(bool enable)
{
    setState(&Batch::depthTest, enable);
}

void PrimitiveBatcher::setTexture(const Graphics::Texture& texture)
{
    setState(&Batch::texture, texture);
}

void PrimitiveBatcher::addLine(const Math::Vector3& a, const Math::Vector3& b, unsigned colorA, unsigned colorB)
{
    if (!prepareAdd(KIND_LINES, 2)) {
        return;
    }
    ++mBatches[static_cast<std::size_t>(mCurrentBatch)].primitiveCount;
    Graphics::Vertex* vertex = mVertices + mVertexCount;
    writeVertex(vertex + 0, a.x, a.y, a.z, 0.f, 0.f, colorA);
    writeVertex(vertex + 1, b.x, b.y, b.z, 0.f, 0.f, colorB);
    mVertexCount += 2;
}

void PrimitiveBatcher::addRectangle(const Math::Vector2& p0, const Math::Vector2& p1, const Math::Vector2& t0,
                                    const Math::Vector2& t1, unsigned color, float depth)
{
    if (!prepareAdd(KIND_RECTANGLES, 6)) {
        return;
    }
    // A rectangle is two triangles, and the device counts triangles.
    mBatches[static_cast<std::size_t>(mCurrentBatch)].primitiveCount += 2;
    // The white top edge lets a coloured text fade into its colour downwards;
    // black stays flat so that shadows and dark boxes stay dark.
    unsigned bottom = color;
    // The alpha is kept in both cases: 0x80ff0000 gets the top 0x80ffffff, while 0x80000000 stays
    // as it is.
    unsigned top = (color & 0x00ffffffu) == 0 ? color : (color | 0x00ffffffu);
    // The triangles share the diagonal from (p1.x, p0.y) to (p0.x, p1.y), so those two corners are
    // written twice.
    Graphics::Vertex* vertex = mVertices + mVertexCount;
    writeVertex(vertex + 0, p0.x, p0.y, depth, t0.x, t0.y, top);
    writeVertex(vertex + 1, p0.x, p1.y, depth, t0.x, t1.y, bottom);
    writeVertex(vertex + 2, p1.x, p0.y, depth, t1.x, t0.y, top);
    writeVertex(vertex + 3, p1.x, p0.y, depth, t1.x, t0.y, top);
    writeVertex(vertex + 4, p0.x, p1.y, depth, t0.x, t1.y, bottom);
    writeVertex(vertex + 5, p1.x, p1.y, depth, t1.x, t1.y, bottom);
    mVertexCount += 6;
}

// The local copies of the states stand for the device, so a state set behind their back would be
// missed. As the textures are released on the way, the queue can be sent only once.
void PrimitiveBatcher::drawBatches(PrimitiveDevice& device, int viewportWidth, int viewportHeight)
{
    Math::Matrix44 identity;
    identity.setIdentity();
    Math::Matrix44 pixels;
    // Rectangles are given in pixels from the top left with y growing downwards; lines are drawn
    // under the identity matrix instead.
    pixels.setOrthogonalTransform(0.f, static_cast<float>(viewportWidth), static_cast<float>(viewportHeight), 0.f,
                                  0.f, 1.f);

    // What the device holds: the known state the caller put it in.
    bool depthWrite = true;
    bool depthTest = false;
    int blendMode = 0;
    int cullMode = 0;
    Graphics::Texture texture;
    bool pixelProjection = false;

    for (int i = 1; i <= mCurrentBatch; ++i) {
        Batch& batch = mBatches[static_cast<std::size_t>(i)];
        // A state change with no primitive after it leaves an empty last batch. Its states are not
        // sent, but its texture is still released below.
        if (batch.primitiveCount > 0) {
            if (batch.depthWrite != depthWrite) {
                depthWrite = batch.depthWrite;
                device.enableDepthWrite(depthWrite);
            }
            if (batch.depthTest != depthTest) {
                depthTest = batch.depthTest;
                device.enableDepthTest(depthTest);
            }
            if (batch.blendMode != blendMode) {
                blendMode = batch.blendMode;
                device.setBlendMode(blendMode);
            }
            if (batch.cullMode != cullMode) {
                cullMode = batch.cullMode;
                device.setCullMode(cullMode);
            }
            if (batch.texture != texture) {
                texture = batch.texture;
                device.setTexture(texture);
            }
            bool rectangles = batch.kind == KIND_RECTANGLES;
            if (rectangles != pixelProjection) {
                pixelProjection = rectangles;
                device.setProjectionViewMatrix(rectangles ? pixels : identity);
            }
            device.draw(batch.firstVertex, batch.primitiveCount, rectangles ? 0 : 1);
        }
        batch.texture.release();
    }
}

} // namespace Tarvik::Scene
