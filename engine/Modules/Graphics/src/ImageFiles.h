#pragma once

#include "TextureImpl.h"
#include "Tarvik/FileIO/OutFile.h"
#include "Tarvik/Graphics/ImageEncoding.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Tarvik::Graphics {

// writeImageFile through a handle, so that the caller learns whether the file
// was written; an empty handle when nothing was queued (logged, but for a
// name of no image format). Releasing the handle before the write has ended
// cancels it.
FileIO::OutFile queueImageFile(const char* fileName, int width, int height, int pitch, const unsigned* pixels);

// ".tga", ".dds" or ".bmp" in the name's last four characters, any case.
ImageFormat imageFormatOfName(const char* fileName);

// The smallest power of two >= size, at least 1.
std::uint64_t powerOfTwoAtLeast(std::uint64_t size);
// The levels of a full chain that halves both sides until one would be 0.
unsigned mipLevelCount(int width, int height);

// Level 0 of a texture while a reader fills it: `width` x `height` texels
// (powers of two), `pitch` bytes from one row to the next.
struct TexelSurface {
    std::uint32_t* texels = nullptr;
    int pitch = 0;
    int width = 0;
    int height = 0;
};

// Where a reader gets its level 0 once it knows the image's size: the
// texture's device level, or plain memory for tools and tests.
// A texel from its channel values (each 0..255).
inline std::uint32_t packTexel(unsigned b, unsigned g, unsigned r, unsigned a)
{
    return b | (g << 8) | (r << 16) | (a << 24);
}

// Row y of the surface, cleared to transparent black up to the pitch.
std::uint32_t* clearedRow(const TexelSurface& surface, int y);

class SurfaceSource {
public:
    virtual ~SurfaceSource() = default;
    // Creates and locks a level 0 for an image of imageWidth x imageHeight;
    // false when none can be had.
    virtual bool lockLevel0(int imageWidth, int imageHeight, TexelSurface* surface) = 0;
};

// A level 0 in plain memory, of the size the reader asks for; its texels
// start as `initialTexel` so that a test sees what the reader wrote.
class MemorySurfaceSource : public SurfaceSource {
public:
    bool lockLevel0(int imageWidth, int imageHeight, TexelSurface* surface) override;

    std::uint32_t initialTexel = 0;
    std::vector<std::uint32_t> texels;
    TexelSurface surface;
};

enum class ReadResult {
    Image,
    NoImage,
    // A colour-mapped pixel named an entry beyond the map; the caller stops
    // the program the way an out-of-range array index does.
    PaletteIndexOutOfRange,
};

// Decode an image file into a surface they ask for, which they fill whole:
// texels beyond the image are 0. Broken data is logged (the DDS reader's short
// file silently) and gives NoImage; so does an image whose power-of-two sides
// would exceed maxSide. Neither reads outside [data, data + size).
ReadResult readTga(const unsigned char* data, std::size_t size, int maxSide, SurfaceSource& target);
ReadResult readDds(const unsigned char* data, std::size_t size, int maxSide, SurfaceSource& target);

// One 2x2 box-filter step: target (width / 2 x height / 2) from source
// (width x height), each channel (sum of four + 2) / 4.
void halveLevel(const std::uint32_t* source, int sourcePitch, int width, int height, std::uint32_t* target,
                int targetPitch);
// Computes levels 1.. of a texture from its level 0, which the caller has
// locked as `level0` and unlocks afterwards; each level is unlocked once the
// next one was made from it.
void buildMipChain(platform::gpu::Texture& texture, const TexelSurface& level0);

} // namespace Tarvik::Graphics
