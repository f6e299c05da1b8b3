#include "ImageFiles.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstring>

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

// Expands run-length packets into `pixels`; false (logged) when a packet runs
// past the last pixel or past the file's end. Data ending early leaves the
// rest 0.
bool expandRunLength(const unsigned char* data, std::size_t size, std::size_t pos, std::size_t pixelCount,
                     std::size_t bytesPerPixel, std::vector<unsigned char>& pixels)
{
    std::size_t decoded = 0;
    while (decoded < pixelCount && pos < size) {
        unsigned char b = data[pos];
        std::size_t count = (b & 0x7fu) + 1;
        bool run = (b & 0x80u) != 0;
        if (decoded + count > pixelCount) {
            logLine("readTGA : can't read. compressed data is invalid.");
            return false;
        }
        std::size_t dataBytes = run ? bytesPerPixel : count * bytesPerPixel;
        if (size - pos < 1 + dataBytes) {
            logLine("readTGA : can't read. compressed data is invalid. it must be truncated.");
            return false;
        }
        const unsigned char* source = data + pos + 1;
        unsigned char* target = pixels.data() + decoded * bytesPerPixel;
        if (bytesPerPixel == 0) {
            // Depths under 8 bits have no bytes to copy, and no buffer.
        } else if (run) {
            for (std::size_t i = 0; i < count; ++i) {
                std::memcpy(target + i * bytesPerPixel, source, bytesPerPixel);
            }
        } else {
            std::memcpy(target, source, dataBytes);
        }
        decoded += count;
        pos += 1 + dataBytes;
    }
    return true;
}

} // namespace

ReadResult readTga(const unsigned char* data, std::size_t size, int maxSide, SurfaceSource& target)
{
    if (size < kHeaderSize) {
        logLine("readTGA : file must be collapsed.");
        return ReadResult::NoImage;
    }
    unsigned idLength = data[0];
    unsigned type = data[2];
    bool colourMapped = (type & 7) == 1;
    std::size_t mapLength = colourMapped ? littleShort(data + 5) : 0;
    std::size_t entryBytes = colourMapped ? data[7] / 8u : 0;
    std::size_t width = littleShort(data + 12);
    std::size_t height = littleShort(data + 14);
    std::size_t bytesPerPixel = data[16] / 8u;
    bool topFirst = (data[17] & 0x20) != 0;

    // The image ID sits between the header and the colour map.
    std::size_t mapStart = kHeaderSize + idLength;
    std::size_t imageStart = mapStart + mapLength * entryBytes;
    std::size_t pixelCount = width * height;
    std::size_t imageBytes = pixelCount * bytesPerPixel;
    if (imageStart > size) {
        logLine("readTGA : file must be collapsed.");
        return ReadResult::NoImage;
    }
    std::uint64_t side = maxSide > 0 ? static_cast<std::uint64_t>(maxSide) : 0;
    if (powerOfTwoAtLeast(width) > side || powerOfTwoAtLeast(height) > side) {
        logLine("readTGA : can't read. the image is larger than the device's largest texture.");
        return ReadResult::NoImage;
    }

    const unsigned char* pixels = data + imageStart;
    std::vector<unsigned char> expanded;
    if ((type & 8) != 0) {
        expanded.assign(imageBytes, 0);
        if (!expandRunLength(data, size, imageStart, pixelCount, bytesPerPixel, expanded)) {
            return ReadResult::NoImage;
        }
        pixels = expanded.data();
    } else if (size - imageStart < imageBytes) {
        logLine("readTGA : file must be collapsed.");
        return ReadResult::NoImage;
    }
    if ((type & 7) == 0) {
        logLine("readTGA : this file contains no image.");
        return ReadResult::NoImage;
    }

    TexelSurface surface;
    if (!target.lockLevel0(static_cast<int>(width), static_cast<int>(height), &surface)) {
        return ReadResult::NoImage;
    }
    const unsigned char* palette = data + mapStart;
    for (int y = 0; y < surface.height; ++y) {
        std::uint32_t* row = clearedRow(surface, y);
        if (static_cast<std::uint64_t>(y) >= height) {
            continue;
        }
        std::size_t storedRow = topFirst ? y : height - 1 - y;
        const unsigned char* p = pixels + storedRow * width * bytesPerPixel;
        for (std::size_t x = 0; x < width; ++x, p += bytesPerPixel) {
            switch (bytesPerPixel) {
            case 4:
                row[x] = packTexel(p[0], p[1], p[2], p[3]);
                break;
            case 3:
                row[x] = packTexel(p[0], p[1], p[2], 255);
                break;
            case 2:
                row[x] = packTexel(p[0], p[0], p[0], p[1]);
                break;
            case 1:
                if (!colourMapped) {
                    row[x] = packTexel(255, 255, 255, p[0]);
                } else if (p[0] >= mapLength) {
                    return ReadResult::PaletteIndexOutOfRange;
                } else if (entryBytes == 3) {
                    const unsigned char* e = palette + p[0] * entryBytes;
                    row[x] = packTexel(e[0], e[1], e[2], 255);
                } else if (entryBytes == 4) {
                    const unsigned char* e = palette + p[0] * entryBytes;
                    row[x] = packTexel(e[0], e[1], e[2], e[3]);
                }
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
