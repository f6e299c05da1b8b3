#include "ImageFiles.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace Tarvik::Graphics {

namespace {

constexpr std::size_t kHeaderSize = 18;

unsigned littleShort(const unsigned char* p)
{
    return p[0] | (unsigned(p[1]) << 8);
}

void logLine(const char* text)
{
    gDebugStream << text << endl;
}

// A file that ends before the bytes its header promises: how many it has,
// and how many the part it ends in needs.
void logCutShort(std::size_t size, const std::string& part, std::size_t need)
{
    std::string line = "readTGA : file must be collapsed. it is cut short: " + std::to_string(size) + " bytes where " +
                       part + " needs " + std::to_string(need) + ".";
    gDebugStream << line << endl;
}

// Walks the run-length packets without copying; false (logged) when a packet
// runs past the last pixel or past the file's end. Data that ends early is
// accepted: the pixels it leaves out stay 0.
bool checkPackets(const unsigned char* data, std::size_t size, std::size_t pos, std::size_t pixelCount,
                  std::size_t bytesPerPixel)
{
    std::size_t decoded = 0;
    while (decoded < pixelCount && pos < size) {
        unsigned char b = data[pos];
        std::size_t count = (b & 0x7fu) + 1;
        if (decoded + count > pixelCount) {
            logLine("readTGA : can't read. compressed data is invalid.");
            return false;
        }
        std::size_t dataBytes = (b & 0x80u) != 0 ? bytesPerPixel : count * bytesPerPixel;
        if (size - pos < 1 + dataBytes) {
            logLine("readTGA : can't read. compressed data is invalid. it must be truncated.");
            return false;
        }
        decoded += count;
        pos += 1 + dataBytes;
    }
    return true;
}

// Turns stored pixels into texels, by the depth and the colour map.
class PixelConverter {
public:
    std::size_t bytesPerPixel;
    bool colorMapped;
    const unsigned char* palette;
    std::size_t mapLength;
    std::size_t entryBytes;

    // False for a colour-map index beyond the map.
    bool convert(const unsigned char* p, std::uint32_t* texel) const
    {
        switch (bytesPerPixel) {
        case 4:
            *texel = packTexel(p[0], p[1], p[2], p[3]);
            return true;
        case 3:
            *texel = packTexel(p[0], p[1], p[2], 255);
            return true;
        case 2:
            *texel = packTexel(p[0], p[0], p[0], p[1]);
            return true;
        case 1:
            if (!colorMapped) {
                *texel = packTexel(255, 255, 255, p[0]);
                return true;
            }
            if (p[0] >= mapLength) {
                return false;
            }
            if (entryBytes == 3 || entryBytes == 4) {
                const unsigned char* e = palette + p[0] * entryBytes;
                *texel = packTexel(e[0], e[1], e[2], entryBytes == 4 ? e[3] : 255);
            }
            return true;
        default:
            // Other depths write nothing: the texel stays transparent black.
            return true;
        }
    }
};

// Where the next stored pixel goes: stored rows run top first or bottom first,
// the texture's rows always top first.
class PixelCursor {
public:
    PixelCursor(const TexelSurface& surface, std::size_t width, std::size_t height, bool topFirst)
        : mSurface(surface), mWidth(width), mHeight(height), mTopFirst(topFirst)
    {
        startRow();
    }

    std::uint32_t* next()
    {
        if (mX == mWidth) {
            ++mStoredRow;
            startRow();
        }
        return mRow + mX++;
    }

private:
    void startRow()
    {
        mX = 0;
        std::size_t y = mTopFirst ? mStoredRow : mHeight - 1 - mStoredRow;
        mRow = reinterpret_cast<std::uint32_t*>(reinterpret_cast<unsigned char*>(mSurface.texels) +
                                                y * static_cast<std::size_t>(mSurface.pitch));
    }

    const TexelSurface& mSurface;
    std::size_t mWidth;
    std::size_t mHeight;
    bool mTopFirst;
    std::size_t mStoredRow = 0;
    std::size_t mX = 0;
    std::uint32_t* mRow = nullptr;
};

} // namespace

ReadResult readTga(const unsigned char* data, std::size_t size, int maxSide, SurfaceSource& target)
{
    if (size < kHeaderSize) {
        logCutShort(size, "the header", kHeaderSize);
        return ReadResult::NoImage;
    }
    unsigned idLength = data[0];
    unsigned type = data[2];
    bool colorMapped = (type & 7) == 1;
    // A true-colour image may carry a colour map it does not use: it is
    // skipped all the same, entries taking whole bytes (15 bits in two), so
    // that the pixels are read from where they start.
    bool mapStored = colorMapped || data[1] == 1;
    std::size_t mapLength = mapStored ? littleShort(data + 5) : 0;
    std::size_t entryBytes = mapStored ? (data[7] + 7u) / 8u : 0;
    std::size_t width = littleShort(data + 12);
    std::size_t height = littleShort(data + 14);
    std::size_t bytesPerPixel = data[16] / 8u;
    bool topFirst = (data[17] & 0x20) != 0;
    bool runLength = (type & 8) != 0;

    // The image ID sits between the header and the colour map.
    std::size_t mapStart = kHeaderSize + idLength;
    std::size_t imageStart = mapStart + mapLength * entryBytes;
    std::size_t pixelCount = width * height;
    if (imageStart > size) {
        logCutShort(size, "the header with its image ID and colour map", imageStart);
        return ReadResult::NoImage;
    }
    std::uint64_t side = maxSide > 0 ? static_cast<std::uint64_t>(maxSide) : 0;
    if (powerOfTwoAtLeast(width) > side || powerOfTwoAtLeast(height) > side) {
        logLine("readTGA : can't read. the image is larger than the device's largest texture.");
        return ReadResult::NoImage;
    }
    if (runLength) {
        if (!checkPackets(data, size, imageStart, pixelCount, bytesPerPixel)) {
            return ReadResult::NoImage;
        }
    } else if (size - imageStart < pixelCount * bytesPerPixel) {
        logCutShort(size,
                    "the " + std::to_string(width) + " x " + std::to_string(height) + " image of " +
                        std::to_string(bytesPerPixel) + " bytes a pixel",
                    imageStart + pixelCount * bytesPerPixel);
        return ReadResult::NoImage;
    }
    if ((type & 7) == 0) {
        logLine("readTGA : this file contains no image.");
        return ReadResult::NoImage;
    }
    // Such an image is still made, with no texel written: said, so that a
    // picture that shows nothing has a line in the log.
    if ((type & 7) > 3) {
        logLine(("readTGA : the image type " + std::to_string(type) + " is unknown; its pixels are read by their depth.")
                    .c_str());
    }
    if (bytesPerPixel == 0 || bytesPerPixel > 4) {
        logLine(("readTGA : the pixel depth " + std::to_string(data[16]) +
                 " is none of 8, 16, 24 and 32; the image stays transparent.")
                    .c_str());
    } else if (colorMapped && bytesPerPixel == 1 && entryBytes != 3 && entryBytes != 4) {
        logLine(("readTGA : colour-map entries of " + std::to_string(data[7]) +
                 " bits are none of 24 and 32; the image stays transparent.")
                    .c_str());
    }

    TexelSurface surface;
    if (!target.lockLevel0(static_cast<int>(width), static_cast<int>(height), &surface)) {
        return ReadResult::NoImage;
    }
    for (int y = 0; y < surface.height; ++y) {
        clearedRow(surface, y);
    }
    if (pixelCount == 0) {
        return ReadResult::Image;
    }
    const PixelConverter converter{bytesPerPixel, colorMapped, data + mapStart, mapLength, entryBytes};
    PixelCursor cursor(surface, width, height, topFirst);
    const unsigned char* p = data + imageStart;
    if (!runLength) {
        for (std::size_t i = 0; i < pixelCount; ++i, p += bytesPerPixel) {
            if (!converter.convert(p, cursor.next())) {
                return ReadResult::PaletteIndexOutOfRange;
            }
        }
        return ReadResult::Image;
    }
    // The packets were checked above: each lies within the file and the last
    // pixel.
    const unsigned char* end = data + size;
    std::size_t decoded = 0;
    while (decoded < pixelCount && p < end) {
        std::size_t count = (*p & 0x7fu) + 1;
        bool run = (*p & 0x80u) != 0;
        ++p;
        if (run) {
            std::uint32_t texel = 0;
            if (!converter.convert(p, &texel)) {
                return ReadResult::PaletteIndexOutOfRange;
            }
            for (std::size_t i = 0; i < count; ++i) {
                *cursor.next() = texel;
            }
            p += bytesPerPixel;
        } else {
            for (std::size_t i = 0; i < count; ++i, p += bytesPerPixel) {
                if (!converter.convert(p, cursor.next())) {
                    return ReadResult::PaletteIndexOutOfRange;
                }
            }
        }
        decoded += count;
    }
    return ReadResult::Image;
}

} // namespace Tarvik::Graphics
