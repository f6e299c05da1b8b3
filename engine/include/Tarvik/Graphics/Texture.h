#pragma once

#include "Tarvik/Base/Handle.h"

#include <cstddef>

namespace Tarvik::Graphics {

class TextureImpl;

// A 32-bit texture (A8R8G8B8; in memory the bytes B, G, R, A) whose sides are
// powers of two. Created blank, from an image in memory, or from a TGA or DDS
// file that loads in the background and is decoded by the first isReady after
// the load ended. Texels beyond the image are transparent black. Main thread
// only.
class Texture : public Handle<TextureImpl> {
public:
    Texture() = default;
    Texture(std::nullptr_t) {}

    // The format comes from the name's last four characters, compared without
    // case: ".tga", ".dds", ".bmp" (loaded, never decoded); any other name
    // requests no file and leaves the texture without image.
    static Texture create(const char* fileName);
    // DDS when the data start with "DDS ", TGA otherwise; decoded at once.
    static Texture create(const void* data, int size);
    // Blank, texels undefined until written; the sizes grow to powers of two.
    static Texture create(int width, int height, bool withMipLevels);

    // False while the file is loading.
    bool isReady();
    // The power-of-two size; 0 while no image was decoded.
    int width() const;
    int height() const;

    // Locks a rectangle of a mip level: the first texel and the row pitch in
    // bytes.
    void lock(unsigned** pixels, int* pitch, int x, int y, int width, int height, int level = 0);
    // Unlocks the level and sets the caller's pointer to null.
    void unlock(unsigned** pixels, int level = 0);

    // A stable total order by the identity of the objects.
    bool operator<(const Texture& other) const;

    // The engine's own access to the object behind the handle.
    TextureImpl* impl() const { return mImpl; }

private:
    explicit Texture(TextureImpl* impl) : Handle<TextureImpl>(impl) {}
};

// Writes 32-bit X8R8G8B8 pixels (top row first, `pitch` bytes from one row to
// the next) as TGA (24-bit), DDS (alpha 255) or BMP by the name's extension;
// any other name writes nothing. The bytes are copied and written by the
// file module's load thread.
void writeImageFile(const char* fileName, int width, int height, int pitch, const unsigned* pixels);

} // namespace Tarvik::Graphics
