#include "ImageFuzzTarget.h"

#include "ImageFiles.h"

#include <cstring>
#include <memory>

namespace {

using namespace Tarvik::Graphics;

// Small enough that a header claiming a large image stays cheap to fill.
constexpr int kMaxSide = 256;

bool isPowerOfTwo(int side)
{
    return side > 0 && (side & (side - 1)) == 0;
}

bool wellShaped(ReadResult result, const MemorySurfaceSource& target)
{
    if (result != ReadResult::Image) {
        return true;
    }
    const TexelSurface& s = target.surface;
    if (!isPowerOfTwo(s.width) || !isPowerOfTwo(s.height) || s.width > kMaxSide || s.height > kMaxSide ||
        target.texels.size() != static_cast<std::size_t>(s.width) * s.height) {
        return false;
    }
    // The chain down to its last level, each from the one before.
    std::vector<std::uint32_t> level = target.texels;
    int width = s.width;
    int height = s.height;
    while (width / 2 > 0 && height / 2 > 0) {
        std::vector<std::uint32_t> next(static_cast<std::size_t>(width / 2) * (height / 2));
        halveLevel(level.data(), width * 4, width, height, next.data(), (width / 2) * 4);
        level.swap(next);
        width /= 2;
        height /= 2;
    }
    return true;
}

} // namespace

bool imageFuzzOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that any read past it is caught.
    auto file = std::make_unique<unsigned char[]>(size ? size : 1);
    if (size) {
        std::memcpy(file.get(), data, size);
    }
    MemorySurfaceSource tga;
    MemorySurfaceSource dds;
    ReadResult tgaResult = readTga(file.get(), size, kMaxSide, tga);
    ReadResult ddsResult = readDds(file.get(), size, kMaxSide, dds);
    return wellShaped(tgaResult, tga) && wellShaped(ddsResult, dds);
}
