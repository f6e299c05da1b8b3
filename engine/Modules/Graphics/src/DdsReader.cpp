/*
 * Decodes the bytes of a DDS image into 32-bit texels. Sizes and depth come from fixed offsets in
 * the 128-byte header; only when the rows they promise fit into the data is the target asked for a
 * surface. Each row is cleared before it is filled, which leaves the padding up to the
 * power-of-two sides transparent black.
 */
#include "ImageFiles.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstring>

namespace Tarvik::Graphics {

namespace {

constexpr std::size_t kHeaderSize = 128;

std::uint32_t littleInt(const unsigned char* p)
{
    return p[0] | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

} // namespace

ReadResult readDds(const unsigned char* data, std::size_t size, int maxSide, SurfaceSource& target)
{
    if (size < kHeaderSize) {
        return ReadResult::NoImage;
    }
    std::uint64_t height = littleInt(data + 12);
    std::uint64_t width = littleInt(data + 16);
    std::uint64_t bytesPerPixel = littleInt(data + 88) / 8u;
    // A 32-bit image whose alpha mask is 0 has no alpha channel, so its fourth byte is ignored and
    // 255 used instead.
    bool opaque = bytesPerPixel == 4 && littleInt(data + 104) == 0;
    // Rows are padded to four bytes: 5 pixels of 3 bytes are 15 bytes and take 16.
    std::uint64_t rowSize = (width * bytesPerPixel + 3) / 4 * 4;
    // The division finds a product that wrapped past 64 bits, which could otherwise pass the size
    // test.
    if (size - kHeaderSize < height * rowSize || (rowSize != 0 && height * rowSize / rowSize != height)) {
        return ReadResult::NoImage;
    }
    std::uint64_t side = maxSide > 0 ? static_cast<std::uint64_t>(maxSide) : 0;
    // The rounded side counts: a width of 300 needs 512 and fails against a limit of 256. Passing
    // this also keeps both casts to int below in range.
    if (powerOfTwoAtLeast(width) > side || powerOfTwoAtLeast(height) > side) {
        gDebugStream << "readDDS : can't read. the image is larger than the device's largest texture." << endl;
        return ReadResult::NoImage;
    }

    TexelSurface surface;
    if (!target.lockLevel0(static_cast<int>(width), static_cast<int>(height), &surface)) {
        return ReadResult::NoImage;
    }
    for (int y = 0; y < surface.height; ++y) {
        std::uint32_t* row = clearedRow(surface, y);
        if (static_cast<std::uint64_t>(y) >= height) {
            continue;
        }
        const unsigned char* p = data + kHeaderSize + y * rowSize;
        for (std::size_t x = 0; x < width; ++x, p += bytesPerPixel) {
            switch (bytesPerPixel) {
            case 4:
                row[x] = packTexel(p[0], p[1], p[2], opaque ? 255 : p[3]);
                break;
            case 3:
                row[x] = packTexel(p[0], p[1], p[2], 255);
                break;
            case 1:
                row[x] = packTexel(255, 255, 255, p[0]);
                break;
            default:
                // Other depths write nothing: the row stays transparent black.
                break;
            }
        }
    }
    return ReadResult::Image;
}

} // namespace Tarvik::Graphics
