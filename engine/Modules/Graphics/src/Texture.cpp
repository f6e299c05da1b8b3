/*
 * Makes textures from files, from images in memory or as blank surfaces, all behind a shared
 * handle. A file is loaded by polling: creation starts the read, and the isReady call that finds
 * it finished decodes the bytes on the spot. The image reader asks for its target only once it
 * knows the size, and then writes straight into the locked top level, from which the mip chain is
 * built before unlocking. A load that fails still becomes ready, but has no image and a size of 0
 * x 0.
 */
#include "Tarvik/Graphics/Texture.h"

#include "ImageFiles.h"
#include "ManagerImpl.h"
#include "TextureImpl.h"

#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/DebugStream.h"

#include <cstring>
#include <functional>

namespace Tarvik::Graphics {

namespace gpu = platform::gpu;

namespace {

gpu::Device& device()
{
    ASSERT(gManagerImpl != nullptr && "Texture : the graphics manager must exist");
    return *gManagerImpl->mDevice;
}

int maxTextureSide()
{
    return gManagerImpl != nullptr ? gManagerImpl->mCapabilities.maxTextureSize : 0;
}

// Level 0 of the texture being decoded, created once the reader knows the size.
class DeviceLevel0 : public SurfaceSource {
public:
    explicit DeviceLevel0(TextureImpl& texture) : mTexture(texture) {}

    // The surface handed back has the enlarged size, not the image's: a 100 x 60 image gets 128 x
    // 64 texels, and the reader must deal with the part it does not cover.
    bool lockLevel0(int imageWidth, int imageHeight, TexelSurface* surface) override
    {
        if (!mTexture.createDeviceTexture(imageWidth, imageHeight, true)) {
            return false;
        }
        gpu::LockedRect locked;
        gpu::Result result = mTexture.mTexture->lockRect(0, nullptr, &locked);
        ASSERT(result == gpu::OK && "LockRect : INVALID CALL");
        mSurface.texels = static_cast<std::uint32_t*>(locked.bits);
        mSurface.pitch = locked.pitch;
        mSurface.width = mTexture.mWidth;
        mSurface.height = mTexture.mHeight;
        *surface = mSurface;
        // Tells decode that there is a level to unlock; while it is false, mTexture may be null.
        mLocked = true;
        return true;
    }

    // Kept after the reader returns, for building the mip chain; its texels are valid only until
    // level 0 is unlocked.
    TexelSurface mSurface;
    bool mLocked = false;

private:
    TextureImpl& mTexture;
};

} // namespace

TextureImpl::TextureImpl() = default;
TextureImpl::~TextureImpl() = default;

bool TextureImpl::createDeviceTexture(int width, int height, bool withMipLevels)
{
    // The sizes are compared in 64 bits because rounding up can leave the range of int: a width
    // just above 2^30 becomes 2^31. Only after the check are they narrowed.
    std::uint64_t side = static_cast<std::uint64_t>(maxTextureSide());
    std::uint64_t w = powerOfTwoAtLeast(width > 0 ? static_cast<std::uint64_t>(width) : 0);
    std::uint64_t h = powerOfTwoAtLeast(height > 0 ? static_cast<std::uint64_t>(height) : 0);
    mDevice = &device();
    if (w > side || h > side) {
        gDebugStream << "Texture : can't create. " << std::to_string(w) << "x" << std::to_string(h)
                     << " is beyond the device's largest side " << std::to_string(side) << "." << endl;
        return false;
    }
    int width2 = static_cast<int>(w);
    int height2 = static_cast<int>(h);
    unsigned levels = withMipLevels ? mipLevelCount(width2, height2) : 1;
    gpu::Result result = mDevice->createTexture(width2, height2, levels, &mTexture);
    ASSERT(result != gpu::INVALID_CALL && "CreateTexture : INVALID CALL");
    ASSERT(result != gpu::OUT_OF_VIDEO_MEMORY && "CreateTexture : OUT OF VIDEO MEMORY");
    ASSERT(result != gpu::OUT_OF_MEMORY && "CreateTexture : OUT OF MEMORY");
    ASSERT(result == gpu::OK && mTexture && "CreateTexture : failed");
    // The enlarged size is what width() and height() report from now on.
    mWidth = width2;
    mHeight = height2;
    return true;
}

void TextureImpl::decode(ImageFormat format, const unsigned char* data, std::size_t size)
{
    DeviceLevel0 level0(*this);
    // Stays NoImage for a format without a reader here, such as Bmp.
    ReadResult result = ReadResult::NoImage;
    if (format == ImageFormat::Tga) {
        result = readTga(data, size, maxTextureSide(), level0);
    } else if (format == ImageFormat::Dds) {
        result = readDds(data, size, maxTextureSide(), level0);
    }
    ASSERT(result != ReadResult::PaletteIndexOutOfRange && "range error.");
    // The reader gave up before it had a surface, or the surface was refused, so nothing is
    // locked.
    if (!level0.mLocked) {
        return;
    }
    if (result == ReadResult::Image) {
        // Must come before the unlock, since mSurface points into the locked memory.
        buildMipChain(*mTexture, level0.mSurface);
    }
    mTexture->unlockRect(0);
    // The reader failed after locking, for example at a palette index out of range. The
    // half-filled texture is dropped, after its unlock, and the size goes back to 0.
    if (result != ReadResult::Image) {
        mTexture.reset();
        mWidth = 0;
        mHeight = 0;
    }
}

bool TextureImpl::isReady()
{
    // No outstanding file means there is nothing to wait for: the texture came from memory or a
    // size, its name had no known extension, or an earlier call finished it.
    if (!mFile) {
        return true;
    }
    if (!mFile.isFinished()) {
        return false;
    }
    if (!mFile.isError()) {
        decode(mFormat, reinterpret_cast<const unsigned char*>(mFile.data()),
               static_cast<std::size_t>(mFile.size()));
    }
    // Releasing the file makes later calls return early, so the image is decoded once. It has to
    // follow decode, which reads from the file's buffer.
    mFile.release();
    return true;
}

Texture Texture::create(const char* fileName)
{
    auto* impl = new TextureImpl;
    impl->mFormat = imageFormatOfName(fileName);
    if (impl->mFormat != ImageFormat::None) {
        impl->mFile = FileIO::InFile::create(fileName);
    }
    return Texture(impl);
}

Texture Texture::create(const void* data, int size)
{
    auto* impl = new TextureImpl;
    std::size_t bytes = size > 0 ? static_cast<std::size_t>(size) : 0;
    const auto* begin = static_cast<const unsigned char*>(data);
    // The length test comes first so that memcmp never reads past short data. Whatever lacks the
    // DDS mark goes to the TGA reader, which refuses anything under its 18-byte header.
    bool dds = bytes >= 4 && std::memcmp(begin, "DDS ", 4) == 0;
    impl->mFormat = dds ? ImageFormat::Dds : ImageFormat::Tga;
    impl->decode(impl->mFormat, begin, bytes);
    return Texture(impl);
}

Texture Texture::create(int width, int height, bool withMipLevels)
{
    auto* impl = new TextureImpl;
    // The result is not passed on: with a refused size the caller still gets a handle, whose width
    // and height are 0.
    impl->createDeviceTexture(width, height, withMipLevels);
    return Texture(impl);
}

bool Texture::isReady()
{
    ASSERT(mImpl && "Texture::isReady : the handle is empty");
    return mImpl->isReady();
}

// Stays 0 for a file until the isReady call that decodes it.
int Texture::width() const
{
    ASSERT(mImpl && "Texture::width : the handle is empty");
    return mImpl->mWidth;
}

int Texture::height() const
{
    ASSERT(mImpl && "Texture::height : the handle is empty");
    return mImpl->mHeight;
}

void Texture::lock(unsigned** pixels, int* pitch, int x, int y, int width, int height, int level)
{
    ASSERT(mImpl && mImpl->mTexture && "Texture::lock : the texture has no image");
    // Right and bottom are exclusive edges: x = 8 with width 16 spans columns 8 to 23.
    gpu::Rect rect{x, y, x + width, y + height};
    gpu::LockedRect locked;
    gpu::Result result = mImpl->mTexture->lockRect(static_cast<unsigned>(level), &rect, &locked);
    ASSERT(result == gpu::OK && "LockRect : INVALID CALL");
    *pixels = static_cast<unsigned*>(locked.bits);
    *pitch = locked.pitch;
}

// Takes the same level as the matching lock and clears the caller's pointer, which must not be
// used afterwards.
void Texture::unlock(unsigned** pixels, int level)
{
    ASSERT(mImpl && mImpl->mTexture && "Texture::unlock : the texture has no image");
    gpu::Result result = mImpl->mTexture->unlockRect(static_cast<unsigned>(level));
    ASSERT(result == gpu::OK && "UnlockRect : INVALID CALL");
    *pixels = nullptr;
}

bool Texture::operator<(const Texture& other) const
{
    // Orders by identity, not content, so two loads of one file are different keys. std::less
    // guarantees a total order for unrelated pointers, which the built-in comparison does not.
    return std::less<TextureImpl*>()(mImpl, other.mImpl);
}

} // namespace Tarvik::Graphics
