/*
 * Opens a map by adding ".fmf" to its name, reads the header from the loaded bytes, and turns cell
 * values into chip numbers.
 */
#include "foundation/files/FmfFile.h"

#include "foundation/text/String.h"

#include "Tarvik/FileIO/Manager.h"

#include <cstring>
#include <string>

bool FmfFile::open(const char* name, int32_t layers)
{
    String path(static_cast<int32_t>(std::strlen(name ? name : "")) + 5);
    path.assign(name);
    path.append(".fmf");
    NpFile::open(path.text(), true, false, true);
    mLayerCount = layers;
    return mHeader.read(data(), size(), layers, path.text());
}

int32_t FmfFile::chipIndex(int32_t layer, int32_t x, int32_t y) const
{
    const int32_t value = cell(layer, x, y);
    if (value == 255) {
        return -1;
    }
    // The low byte counts chips and the high byte rows of 8: 515 is 2 * 256 + 3, giving 3 + 2 * 8
    // = 19.
    return (value & 255) + (value >> 8) * 8;
}

bool FmfFile::exists(const char* name)
{
    const std::string path = std::string(name ? name : "") + ".fmf";
    return Tarvik::FileIO::Manager::exists(path.c_str());
}
