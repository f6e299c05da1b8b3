/*
 * Splits an input into a layer count and a map file, then checks that a refused header is left
 * with zero size and an accepted one fits its file.
 */
#include "FileLayerFuzzTargets.h"

#include "foundation/files/FmfFileHeader.h"

namespace {

// Keeps the optimiser from dropping the cell reads.
volatile int64_t gCellSum = 0;

} // namespace

bool fieldMapFuzzOneInput(const uint8_t* data, size_t size)
{
    if (size < 1 || size > (1u << 20)) {
        return true;
    }
    const int32_t layers = data[0] % 8;
    const char* file = reinterpret_cast<const char*>(data + 1);
    const int32_t fileSize = static_cast<int32_t>(size - 1);
    FmfFileHeader header;
    if (!header.read(file, fileSize, layers, "fuzz.fmf")) {
        return header.width == 0 && header.height == 0;
    }
    // Widened to 64 bits before multiplying, so large dimensions cannot overflow and slip past the
    // size check.
    const int64_t cells = int64_t(header.width) * header.height * layers;
    if (FmfFileHeader::kSize + cells * (header.bitsPerCell / 8) > fileSize) {
        return false;
    }
    // Every cell, and the corners just outside, read without a stray access.
    const bool small = (int64_t(header.width) + 2) * (int64_t(header.height) + 2) <= 10000;
    int64_t sum = 0;
    for (int32_t layer = -1; layer <= layers && small; ++layer) {
        for (int32_t y = -1; y <= header.height; ++y) {
            for (int32_t x = -1; x <= header.width; ++x) {
                sum += header.cell(file, fileSize, layer, x, y);
            }
        }
    }
    // Extreme coordinates are tried on every accepted map, even one too large for the full walk:
    // 98 by 98 is walked, 99 by 99 is not.
    sum += header.cell(file, fileSize, 0x7fffffff, -0x7fffffff - 1, 0x7fffffff);
    gCellSum = sum;
    return true;
}
