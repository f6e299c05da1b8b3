/*
 * Turns the device's two draw calls into GL draws. Both map the primitive kind to a GL mode, then
 * let prepareDraw bring program, constants, textures and vertex layout up to date and learn how
 * many vertices the stream can supply. They check the requested range against that capacity and
 * only then issue the GL call. The vertex layout lives in the device's vertex array and is
 * specified again only when marked stale. A process-wide flag suppresses just the final GL call,
 * so preparation and checks give the same results either way.
 */
#include "platform/gpu/OpenGLDevice.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cstring>

// Draws. Primitive counts are those of the engine's device (a triangle list
// of n triangles reads 3n vertices); every vertex a draw would fetch is
// checked against the bound buffers first, so a wrong count or index fails
// the call instead of reading past a buffer.

namespace platform::gpu::opengl {
namespace {

// For an unknown kind the outputs stay unwritten, so callers must not read them after false.
bool primitiveMode(PrimitiveKind kind, GLenum* mode, unsigned* verticesPerPrimitive)
{
    switch (kind) {
    case PT_POINTLIST: *mode = GL_POINTS; *verticesPerPrimitive = 1; return true;
    case PT_LINELIST: *mode = GL_LINES; *verticesPerPrimitive = 2; return true;
    case PT_TRIANGLELIST: *mode = GL_TRIANGLES; *verticesPerPrimitive = 3; return true;
    }
    return false;
}

// The attribute locations of the vertex prelude.
static_assert(DECLUSAGE_POSITION == 0 && DECLUSAGE_NORMAL == 1 && DECLUSAGE_COLOR == 2 && DECLUSAGE_TEXCOORD == 3,
              "a usage is the location of its shader input");
constexpr GLuint kAttributeCount = 4;

void attributeFormat(VertexElementType type, GLint* components, GLenum* componentType)
{
    switch (type) {
    case DECLTYPE_FLOAT2: *components = 2; *componentType = GL_FLOAT; return;
    case DECLTYPE_FLOAT3: *components = 3; *componentType = GL_FLOAT; return;
    case DECLTYPE_FLOAT4: *components = 4; *componentType = GL_FLOAT; return;
    // Read unnormalised: the shader sees 0..255 in memory order.
    case DECLTYPE_UBYTE4: *components = 4; *componentType = GL_UNSIGNED_BYTE; return;
    }
}

} // namespace

// Sets all four locations each time, so no array of an earlier declaration stays enabled. The
// buffer bound to GL_ARRAY_BUFFER at the call is the one the attributes keep.
void specifyVertexLayout(const std::vector<VertexElement>& elements, unsigned stride, unsigned offset)
{
    bool used[kAttributeCount] = {};
    for (const VertexElement& element : elements) {
        GLint components = 0;
        GLenum componentType = GL_FLOAT;
        attributeFormat(element.type, &components, &componentType);
        GLuint location = element.usage;
        used[location] = true;
        glEnableVertexAttribArray(location);
        // With a buffer bound, GL takes the pointer argument as a byte offset: stream offset 64
        // and element offset 12 give 76.
        glVertexAttribPointer(location, components, componentType, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<const void*>(static_cast<std::uintptr_t>(offset) + element.offset));
    }
    for (GLuint location = 0; location < kAttributeCount; ++location) {
        if (!used[location]) {
            glDisableVertexAttribArray(location);
            // A disabled array makes the shader read this constant for every vertex.
            glVertexAttrib4f(location, 0.f, 0.f, 0.f, 1.f);
        }
    }
}

// Needs an open scene, a vertex shader, a declaration and a stream; a missing pixel shader is no
// error, as the fixed stage then stands in. A caller that refuses the draw afterwards leaves these
// bindings in place.
Result OpenGLDevice::prepareDraw(std::uint64_t* vertexCapacity)
{
    if (!mInScene || mVertexShader == nullptr || mDeclaration == nullptr || mStream == nullptr) {
        return INVALID_CALL;
    }
    Program* program = currentProgram();
    if (program == nullptr) {
        return INVALID_CALL;
    }
    if (mUsedProgram != program->name) {
        glUseProgram(program->name);
        mUsedProgram = program->name;
    }
    sendConstants(*program);
    bindStages();

    // Attribute pointers are recorded in the bound vertex array, so it must be bound before the
    // layout is specified.
    glBindVertexArray(mVertexArray);
    if (mLayoutStale) {
        glBindBuffer(GL_ARRAY_BUFFER, mStream->name());
        specifyVertexLayout(mDeclaration->elements(), mStreamStride, mStreamOffset);
        mLayoutStale = false;
    }

    // The last vertex needs only its extent, not a full stride. With size 100, offset 4, extent 20
    // and stride 24, first is 24 and the capacity (100 - 24) / 24 + 1 = 4: the fourth vertex ends
    // at byte 96.
    std::uint64_t size = mStream->size();
    std::uint64_t first = static_cast<std::uint64_t>(mStreamOffset) + mDeclaration->extent();
    *vertexCapacity = size < first ? 0 : (size - first) / mStreamStride + 1;
    return OK;
}

Result OpenGLDevice::drawPrimitive(PrimitiveKind kind, unsigned startVertex, unsigned primitiveCount)
{
    GLenum mode;
    unsigned perPrimitive;
    if (!primitiveMode(kind, &mode, &perPrimitive)) {
        return INVALID_CALL;
    }
    std::uint64_t capacity = 0;
    Result result = prepareDraw(&capacity);
    if (result != OK) {
        return result;
    }
    std::uint64_t count = static_cast<std::uint64_t>(primitiveCount) * perPrimitive;
    // The sum is made in 64 bits and cannot wrap; the INT_MAX limits keep the casts to GL's signed
    // types exact.
    if (startVertex + count > capacity || startVertex > INT_MAX || count > INT_MAX) {
        return INVALID_CALL;
    }
    if (count > 0 && !isDrawingSkipped()) {
        glDrawArrays(mode, static_cast<GLint>(startVertex), static_cast<GLsizei>(count));
    }
    return OK;
}

Result OpenGLDevice::drawIndexedPrimitive(PrimitiveKind kind, int baseVertex, unsigned, unsigned,
                                          unsigned startIndex, unsigned primitiveCount)
{
    GLenum mode;
    unsigned perPrimitive;
    if (!primitiveMode(kind, &mode, &perPrimitive) || mIndices == nullptr) {
        return INVALID_CALL;
    }
    std::uint64_t capacity = 0;
    Result result = prepareDraw(&capacity);
    if (result != OK) {
        return result;
    }
    std::uint64_t count = static_cast<std::uint64_t>(primitiveCount) * perPrimitive;
    // Indices are 16 bits wide: 12 bytes hold 6, so one triangle may start at index 3 but not at
    // 4.
    std::uint64_t indexCount = mIndices->size() / 2;
    if (startIndex + count > indexCount || count > INT_MAX) {
        return INVALID_CALL;
    }
    // An empty draw has no lowest or highest index to check.
    if (count == 0) {
        return OK;
    }
    // The vertex range the caller states is only a hint; the indices decide.
    const unsigned char* bytes = mIndices->bytes();
    // A buffer never locked holds only zeros, so both bounds are 0 and the scan is skipped.
    std::uint16_t lowest = bytes != nullptr ? 0xffff : 0, highest = 0;
    for (std::uint64_t i = 0; bytes != nullptr && i < count; ++i) {
        std::uint16_t index;
        std::memcpy(&index, bytes + (startIndex + i) * 2, 2);
        lowest = index < lowest ? index : lowest;
        highest = index > highest ? index : highest;
    }
    std::int64_t low = static_cast<std::int64_t>(baseVertex) + lowest;
    std::int64_t high = static_cast<std::int64_t>(baseVertex) + highest;
    // Base vertex -2 with indices 2 to 5 reads vertices 0 to 3 and needs a capacity of 4. Since
    // low is not above high, the first test also keeps the cast of high from wrapping.
    if (low < 0 || static_cast<std::uint64_t>(high) >= capacity) {
        return INVALID_CALL;
    }
    if (isDrawingSkipped()) {
        return OK;
    }
    // The element buffer binding belongs to the vertex array, so this must follow prepareDraw,
    // which binds that array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndices->name());
    glDrawElementsBaseVertex(mode, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                             reinterpret_cast<const void*>(static_cast<std::uintptr_t>(startIndex) * 2), baseVertex);
    return OK;
}

} // namespace platform::gpu::opengl

namespace platform::gpu {
namespace {

// Relaxed order suffices because the flag guards no other data.
std::atomic<bool> gDrawingSkipped{false};

} // namespace

void setDrawingSkipped(bool skipped)
{
    gDrawingSkipped.store(skipped, std::memory_order_relaxed);
}

bool isDrawingSkipped()
{
    return gDrawingSkipped.load(std::memory_order_relaxed);
}

} // namespace platform::gpu
