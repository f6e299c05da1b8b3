#pragma once

#include "foundation/text/String.h"

#include "Tarvik/Graphics/Texture.h"

#include <cstdint>

namespace Picture {

// A texture of a picture document. The image is shared through the
// resource cache's texture table with every other user of the same file and
// loads on the load thread; the picture may declare its size so that
// batches can be built before the image arrives. Main thread only.
class Texture {
public:
    Texture();
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Releases the current image, then acquires path + ".tga" from the
    // cache; pending until waitReady sees it loaded.
    void load(const char* path);
    // Hands the image back to the cache; the declared size goes with it.
    void release();
    // Sleeps in 1 ms steps while the image is still loading.
    void waitReady();
    // Waits only when a side has no declared size.
    void ensureSize();
    // Without waiting: true once the image is loaded, which also ends the
    // pending state.
    bool poll();

    // Powers of two; 0 keeps the image's own size.
    void setDeclaredSize(int32_t width, int32_t height);
    // The declared size where given, else the image's.
    int32_t width() const;
    int32_t height() const;

    bool isReady() const { return mReady; }
    bool isPending() const { return mPending; }
    const Tarvik::Graphics::Texture& engineTexture() const { return mTexture; }

    String name;

private:
    int32_t mDeclaredWidth;
    int32_t mDeclaredHeight;
    bool mReady;
    bool mPending;
    Tarvik::Graphics::Texture mTexture;
};

} // namespace Picture
