/*
 * Checks a field map's header against the size of its data, then turns cell coordinates into
 * positions in those bytes. read() has to succeed before cell() is used, since cell() relies on
 * the width, height and cell size stored there. The map's bytes stay with the caller, who passes
 * them to both calls.
 */
#include "foundation/files/FmfFileHeader.h"

#include "foundation/files/ByteReader.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace {

void refuse(const char* name, const char* why)
{
    gDebugStream << "FmfFile : " << why << " ( " << (name ? name : "") << " )" << Tarvik::endl;
}

} // namespace

bool FmfFileHeader::read(const char* data, int32_t size, int32_t layers, const char* name)
{
    *this = FmfFileHeader();
    if (size < kSize) {
        refuse(name, "map is shorter than its header!");
        return false;
    }
    const uint32_t w = static_cast<uint32_t>(ByteReader::intAt(data, size, 8, 4, true));
    const uint32_t h = static_cast<uint32_t>(ByteReader::intAt(data, size, 12, 4, true));
    const int32_t bits = ByteReader::byteAt(data, size, 19);
    if (bits != 8 && bits != 16 && bits != 32) {
        refuse(name, "bits per cell must be 8, 16 or 32!");
        return false;
    }
    // The cells the header claims, compared by division so that no product
    // of outside numbers can wrap.
    const uint64_t room = static_cast<uint64_t>(size - kSize) / static_cast<uint64_t>(bits / 8);
    const uint64_t perLayer = static_cast<uint64_t>(w) * h;
    const uint64_t layerCount = layers > 0 ? static_cast<uint64_t>(layers) : 0;
    // A zero width or height skips the division. For 3 layers of 40 x 30 cells at 16 bits, size
    // 7220 gives room 3600, and 3600 / 1200 = 3 layers fit; at 7219 room is 3599, just 2 fit and
    // the map is refused.
    if (w > INT32_MAX || h > INT32_MAX || (perLayer > 0 && layerCount > room / perLayer)) {
        refuse(name, "map holds fewer cells than its header says!");
        return false;
    }
    bitsPerCell = bits;
    width = static_cast<int32_t>(w);
    height = static_cast<int32_t>(h);
    chipWidth = ByteReader::byteAt(data, size, 16);
    chipHeight = ByteReader::byteAt(data, size, 17);
    return true;
}

int32_t FmfFileHeader::cell(const char* data, int32_t size, int32_t layer, int32_t x, int32_t y) const
{
    const int32_t bytes = bitsPerCell / 8;
    // Unsigned, so that coordinates far outside the map wrap to a position
    // outside the data instead of overflowing.
    const uint64_t index =
        uint64_t(int64_t(x)) + uint64_t(width) * (uint64_t(int64_t(y)) + uint64_t(int64_t(layer)) * uint64_t(height));
    const int64_t position = static_cast<int64_t>(kSize + index * uint64_t(bytes));
    const int32_t value = ByteReader::intAt(data, size, position, bytes, true);
    // 0x2A becomes 0x20A (522), while 255 is passed on whole instead of becoming 0xF0F.
    if (bitsPerCell == 8 && value != 255) {
        return ((value >> 4) << 8) | (value & 15);
    }
    return value;
}
