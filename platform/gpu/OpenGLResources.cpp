#include "platform/gpu/OpenGLDevice.h"

#include <algorithm>
#include <cstdint>

// Textures, vertex and index buffers and vertex declarations. Each keeps its
// contents in memory as the managed pool does, so that a lock hands out that
// copy and an unlock uploads what changed.

namespace platform::gpu::opengl {
namespace {

// The number of levels down to 1 x 1.
unsigned fullChain(int width, int height)
{
    unsigned levels = 1;
    for (int side = std::max(width, height); side > 1; side >>= 1) {
        ++levels;
    }
    return levels;
}

unsigned elementBytes(VertexElementType type)
{
    switch (type) {
    case DECLTYPE_FLOAT2: return 8;
    case DECLTYPE_FLOAT3: return 12;
    case DECLTYPE_FLOAT4: return 16;
    case DECLTYPE_UBYTE4: return 4;
    }
    return 0;
}

// Binds the texture on the upload unit, with tightly packed rows to upload.
void bindForUpload(GLuint name)
{
    glActiveTexture(GL_TEXTURE0 + kUploadUnit);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

} // namespace

GLuint boundNewTexture(unsigned levels)
{
    GLuint name = 0;
    glGenTextures(1, &name);
    bindForUpload(name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(levels) - 1);
    return name;
}

void specifyLevel(unsigned level, int width, int height, const void* texels)
{
    glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), GL_RGBA8, width, height, 0, GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, texels);
}

void discardErrors()
{
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; ++i) {
    }
}

bool outOfMemory()
{
    bool out = false;
    for (int i = 0; i < 32; ++i) {
        GLenum error = glGetError();
        if (error == GL_NO_ERROR) {
            break;
        }
        out = out || error == GL_OUT_OF_MEMORY;
    }
    return out;
}

GLTexture::GLTexture(std::shared_ptr<DeviceLink> link, int width, int height, unsigned levels)
    : mLink(std::move(link))
{
    for (unsigned level = 0; level < levels; ++level) {
        mLevels.push_back({std::max(1, width >> level), std::max(1, height >> level), {}, false, Rect{}});
    }
    mName = boundNewTexture(levels);
    // Texels start transparent black rather than whatever GL leaves.
    std::vector<std::uint32_t> zeros;
    if (!mLink->clearsTextures) {
        zeros.resize(static_cast<std::size_t>(mLevels[0].width) * static_cast<std::size_t>(mLevels[0].height));
    }
    for (unsigned level = 0; level < levels; ++level) {
        const Level& l = mLevels[level];
        specifyLevel(level, l.width, l.height, zeros.empty() ? nullptr : zeros.data());
        if (zeros.empty()) {
            glClearTexImage(mName, static_cast<GLint>(level), GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
        }
    }
}

GLTexture::~GLTexture()
{
    if (mLink->device != nullptr) {
        mLink->device->forget(this);
        glDeleteTextures(1, &mName);
        for (const Retired& retired : mRetired) {
            glDeleteTextures(1, &retired.name);
        }
    }
}

Result GLTexture::lockRect(unsigned level, const Rect* rect, LockedRect* locked)
{
    if (level >= mLevels.size() || mLevels[level].locked) {
        return INVALID_CALL;
    }
    Level& l = mLevels[level];
    Rect whole{0, 0, l.width, l.height};
    const Rect& r = rect != nullptr ? *rect : whole;
    if (r.left < 0 || r.top < 0 || r.right > l.width || r.bottom > l.height || r.left > r.right || r.top > r.bottom) {
        return INVALID_CALL;
    }
    if (l.texels.empty()) {
        l.texels.resize(static_cast<std::size_t>(l.width) * static_cast<std::size_t>(l.height));
    }
    l.locked = true;
    l.lockedRect = r;
    locked->pitch = l.width * 4;
    locked->bits = l.texels.data() + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(l.width) +
                   static_cast<std::size_t>(r.left);
    return OK;
}

Result GLTexture::unlockRect(unsigned level)
{
    if (level >= mLevels.size() || !mLevels[level].locked) {
        return INVALID_CALL;
    }
    Level& l = mLevels[level];
    l.locked = false;
    mPlainWhite = mLevels.size() == 1 && l.width == 1 && l.height == 1 && l.texels[0] == 0xffffffffu;
    const Rect& r = l.lockedRect;
    if (mLink->device == nullptr || r.left == r.right || r.top == r.bottom) {
        return OK;
    }
    // Writing into a store that this frame's draws sample makes a software
    // rasteriser finish those draws first (a new glyph in a font page after
    // a line of text from it): a store of one level is replaced instead.
    if (mLevels.size() == 1 && mDrawnInFrame == mLink->device->frameNumber()) {
        replaceStore();
        return OK;
    }
    bindForUpload(mName);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, l.width);
    glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), r.left, r.top, r.right - r.left, r.bottom - r.top,
                    GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    l.texels.data() + static_cast<std::size_t>(r.top) * static_cast<std::size_t>(l.width) +
                        static_cast<std::size_t>(r.left));
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    return OK;
}

void GLTexture::replaceStore()
{
    const Level& l = mLevels[0];
    const std::uint64_t frame = mLink->device->frameNumber();
    // A store let go two frames ago or more has no draw left to read it:
    // filled again, it costs a copy, where a new one costs the driver's
    // allocation of fresh memory.
    GLuint fresh = 0;
    for (auto retired = mRetired.begin(); retired != mRetired.end(); ++retired) {
        if (retired->frame + 2 <= frame) {
            fresh = retired->name;
            mRetired.erase(retired);
            break;
        }
    }
    if (fresh != 0) {
        bindForUpload(fresh);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, l.width, l.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                        l.texels.data());
    } else {
        fresh = boundNewTexture(1);
        specifyLevel(0, l.width, l.height, l.texels.data());
    }
    // The new name differs from the old one, so every stage that samples
    // the texture binds it anew.
    const GLuint old = mName;
    mName = fresh;
    mRetired.push_back({old, frame});
    if (mRetired.size() > kRetiredStores) {
        glDeleteTextures(1, &mRetired.front().name);
        mRetired.erase(mRetired.begin());
    }
    mLink->device->forgetName(old);
    mDrawnInFrame = 0;
}

template <typename Interface>
GLBuffer<Interface>::GLBuffer(std::shared_ptr<DeviceLink> link, unsigned bytes) : mLink(std::move(link)), mSize(bytes)
{
    glGenBuffers(1, &mName);
    // Uploads go through the copy target, which no draw state depends on.
    glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
    if (mLink->clearsBuffers) {
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(mSize), nullptr, GL_DYNAMIC_DRAW);
        glClearBufferData(GL_COPY_WRITE_BUFFER, GL_R8UI, GL_RED_INTEGER, GL_UNSIGNED_BYTE, nullptr);
    } else {
        const std::vector<unsigned char> zeros(mSize);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(mSize), zeros.data(), GL_DYNAMIC_DRAW);
    }
}

template <typename Interface>
GLBuffer<Interface>::~GLBuffer()
{
    if (mLink->device != nullptr) {
        mLink->device->forget(static_cast<const Interface*>(this));
        glDeleteBuffers(1, &mName);
    }
}

template <typename Interface>
Result GLBuffer<Interface>::lock(void** data)
{
    if (mLocked) {
        return INVALID_CALL;
    }
    if (mBytes.empty()) {
        mBytes.resize(mSize);
    }
    mLocked = true;
    *data = mBytes.data();
    return OK;
}

template <typename Interface>
Result GLBuffer<Interface>::unlock()
{
    if (!mLocked) {
        return INVALID_CALL;
    }
    mLocked = false;
    if (mLink->device != nullptr) {
        // The whole store is replaced, so GL need not wait for draws that
        // still read the old contents.
        glBindBuffer(GL_COPY_WRITE_BUFFER, mName);
        glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(mSize), mBytes.data(), GL_DYNAMIC_DRAW);
    }
    return OK;
}

template class GLBuffer<VertexBuffer>;
template class GLBuffer<IndexBuffer>;

GLDeclaration::GLDeclaration(std::shared_ptr<DeviceLink> link, std::vector<VertexElement> elements)
    : mLink(std::move(link)), mElements(std::move(elements))
{
    for (const VertexElement& element : mElements) {
        mExtent = std::max(mExtent, element.offset + elementBytes(element.type));
    }
}

GLDeclaration::~GLDeclaration()
{
    if (mLink->device != nullptr) {
        mLink->device->forget(this);
    }
}

Result OpenGLDevice::createTexture(int width, int height, unsigned levels, std::unique_ptr<Texture>* texture)
{
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize || levels == 0 ||
        levels > fullChain(width, height)) {
        return INVALID_CALL;
    }
    discardErrors();
    auto made = std::make_unique<GLTexture>(mLink, width, height, levels);
    if (outOfMemory()) {
        return OUT_OF_VIDEO_MEMORY;
    }
    *texture = std::move(made);
    return OK;
}

Result OpenGLDevice::createVertexBuffer(unsigned bytes, std::unique_ptr<VertexBuffer>* buffer)
{
    discardErrors();
    auto made = std::make_unique<GLVertexBuffer>(mLink, bytes);
    if (outOfMemory()) {
        return OUT_OF_VIDEO_MEMORY;
    }
    *buffer = std::move(made);
    return OK;
}

Result OpenGLDevice::createIndexBuffer(unsigned bytes, std::unique_ptr<IndexBuffer>* buffer)
{
    discardErrors();
    auto made = std::make_unique<GLIndexBuffer>(mLink, bytes);
    if (outOfMemory()) {
        return OUT_OF_VIDEO_MEMORY;
    }
    *buffer = std::move(made);
    return OK;
}

Result OpenGLDevice::createVertexDeclaration(const VertexElement* elements, unsigned count,
                                             std::unique_ptr<VertexDeclaration>* declaration)
{
    // Each usage feeds one shader input, so it may appear once.
    unsigned seen = 0;
    for (unsigned i = 0; i < count; ++i) {
        if (elements[i].usage > DECLUSAGE_TEXCOORD || elements[i].type > DECLTYPE_UBYTE4 ||
            (seen & (1u << elements[i].usage)) != 0) {
            return INVALID_CALL;
        }
        seen |= 1u << elements[i].usage;
    }
    *declaration = std::make_unique<GLDeclaration>(mLink, std::vector<VertexElement>(elements, elements + count));
    return OK;
}

Result OpenGLDevice::setVertexDeclaration(VertexDeclaration* declaration)
{
    mDeclaration = static_cast<GLDeclaration*>(declaration);
    mLayoutStale = true;
    return OK;
}

Result OpenGLDevice::setStreamSource(unsigned stream, VertexBuffer* buffer, unsigned offset, unsigned stride)
{
    if (stream != 0 || (buffer != nullptr && stride == 0)) {
        return INVALID_CALL;
    }
    mStream = static_cast<GLVertexBuffer*>(buffer);
    mStreamOffset = offset;
    mStreamStride = stride;
    mLayoutStale = true;
    return OK;
}

Result OpenGLDevice::setIndices(IndexBuffer* buffer)
{
    mIndices = static_cast<GLIndexBuffer*>(buffer);
    return OK;
}

void OpenGLDevice::forget(const GLTexture* texture)
{
    for (GLTexture*& held : mTextures) {
        if (held == texture) {
            held = nullptr;
        }
    }
    forgetName(texture->name());
}

void OpenGLDevice::forgetName(GLuint name)
{
    // GL unbinds a deleted texture and may hand its name to the next one, so
    // no stage may keep the name as bound: the next draw binds each such
    // stage anew, whatever it is to sample then.
    for (GLuint& held : mStageNames) {
        if (held == name) {
            held = 0;
        }
    }
}

void OpenGLDevice::forget(const VertexBuffer* buffer)
{
    if (mStream == buffer) {
        mStream = nullptr;
        mLayoutStale = true;
    }
}

void OpenGLDevice::forget(const IndexBuffer* buffer)
{
    if (mIndices == buffer) {
        mIndices = nullptr;
    }
}

void OpenGLDevice::forget(const GLDeclaration* declaration)
{
    if (mDeclaration == declaration) {
        mDeclaration = nullptr;
        mLayoutStale = true;
    }
}

} // namespace platform::gpu::opengl
