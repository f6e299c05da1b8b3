#pragma once

#include <cstdint>

// The 20-byte header of a field map (".fmf", little-endian) and the reading
// of its cells: width (u32 at 8), height (u32 at 12), chip width and height
// (bytes 16 and 17), bits per cell (byte 19); the cells follow layer by
// layer, row by row, x = 0 first.
struct FmfFileHeader {
    static constexpr int32_t kSize = 20;

    int32_t bitsPerCell = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t chipWidth = 0;
    int32_t chipHeight = 0;

    // Reads the header of a map of layers layers. A map that is shorter than
    // its header says, or whose cells are not 8, 16 or 32 bits, is refused
    // with a log line naming it: the header then describes no cells.
    bool read(const char* data, int32_t size, int32_t layers, const char* name);

    // The value of cell (layer, x, y): the raw number for 16- and 32-bit
    // maps; an 8-bit byte v other than 255 moves its high nibble to bits 8-11.
    // Cells outside the data read as 0.
    int32_t cell(const char* data, int32_t size, int32_t layer, int32_t x, int32_t y) const;
};
