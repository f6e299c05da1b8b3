/*
 * Holds one image from the cache through loading and release. load takes the handle and marks it
 * pending, poll turns pending into ready once the image has arrived, and waitReady repeats poll
 * until then. A declared size answers width and height before that.
 */
#include "picture/container/Texture.h"

#include "foundation/files/ResourceCache.h"

#include "Tarvik/Threading/Sleep.h"

namespace Picture {

namespace {

// Picture paths are joined in texts of this size.
constexpr int32_t kPathCapacity = 256;

} // namespace

Texture::Texture() : mDeclaredWidth(0), mDeclaredHeight(0), mReady(false), mPending(false) {}

Texture::~Texture()
{
    release();
}

void Texture::load(const char* path)
{
    // This also zeroes the declared size, so setDeclaredSize has to come after load.
    release();
    String fileName(kPathCapacity);
    fileName.append(path);
    fileName.append(".tga");
    mTexture = ResourceCache::instance()->textures().acquire(fileName.text());
    mReady = false;
    mPending = true;
}

void Texture::release()
{
    mReady = false;
    mPending = false;
    if (mTexture) {
        // The cache may already be gone at shut-down; the handle still drops
        // its own reference.
        if (ResourceCache* cache = ResourceCache::instance()) {
            cache->textures().release(mTexture);
        }
        mTexture = nullptr;
    }
    mDeclaredWidth = 0;
    mDeclaredHeight = 0;
}

void Texture::waitReady()
{
    // Polling comes first, so an image already loaded costs no sleep; with nothing pending, as
    // before the first load, the loop ends at once.
    while (!poll() && mPending) {
        Tarvik::Threading::sleep(1);
    }
}

bool Texture::poll()
{
    if (mPending && mTexture.isReady()) {
        mReady = true;
        mPending = false;
    }
    return mReady;
}

void Texture::ensureSize()
{
    if (mDeclaredWidth == 0 || mDeclaredHeight == 0) {
        waitReady();
    }
}

void Texture::setDeclaredSize(int32_t width, int32_t height)
{
    mDeclaredWidth = width;
    mDeclaredHeight = height;
}

int32_t Texture::width() const
{
    // Each side falls back on its own: declared as 256 by 0, the width is 256 while the height
    // comes from the image.
    if (mDeclaredWidth != 0) {
        return mDeclaredWidth;
    }
    return mTexture ? mTexture.width() : 0;
}

int32_t Texture::height() const
{
    if (mDeclaredHeight != 0) {
        return mDeclaredHeight;
    }
    return mTexture ? mTexture.height() : 0;
}

} // namespace Picture
