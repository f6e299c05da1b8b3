#pragma once

#include "foundation/files/FmfFileHeader.h"
#include "foundation/files/NpFile.h"

#include <cstdint>

// A field map (".fmf") read cell by cell: an NpFile with the map's layer
// count, given by the caller, and its header. The field's terrain opens its
// maps with 6 layers.
class FmfFile : public NpFile {
public:
    FmfFile() = default;
    ~FmfFile() { close(); }

    // Opens name + ".fmf" (waiting for it, kept in the cache ring) and reads
    // its header. A map that failed to load or whose header is refused (logged)
    // has no cells: width and height 0. True when the map can be read.
    bool open(const char* name, int32_t layers);
    // Whether name + ".fmf" is in one of the file sources (plain files or
    // the archives), so that opening it would not end the program.
    static bool exists(const char* name);

    int32_t layerCount() const { return mLayerCount; }
    int32_t bitsPerCell() const { return mHeader.bitsPerCell; }
    int32_t width() const { return mHeader.width; }
    int32_t height() const { return mHeader.height; }
    int32_t chipWidth() const { return mHeader.chipWidth; }
    int32_t chipHeight() const { return mHeader.chipHeight; }

    // Callers stay inside the layers and the map; outside the file's bytes a
    // cell reads as 0.
    int32_t cell(int32_t layer, int32_t x, int32_t y) const { return mHeader.cell(data(), size(), layer, x, y); }
    int32_t cellHigh(int32_t layer, int32_t x, int32_t y) const { return cell(layer, x, y) >> 8; }
    int32_t cellLow(int32_t layer, int32_t x, int32_t y) const { return cell(layer, x, y) & 255; }
    // -1 for an empty cell (255); the chip sheet has 8 chips per row.
    int32_t chipIndex(int32_t layer, int32_t x, int32_t y) const;

private:
    int32_t mLayerCount = 0;
    FmfFileHeader mHeader;
};
