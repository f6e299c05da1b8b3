/*
 * Tells the image format from a name's last four characters, so "shot.TGA" gives Tga, while a null
 * name or one shorter than four characters gives None.
 */
#include "ImageFiles.h"

#include <cstring>

namespace Tarvik::Graphics {

ImageFormat imageFormatOfName(const char* fileName)
{
    std::size_t length = fileName != nullptr ? std::strlen(fileName) : 0;
    if (length < 4) {
        return ImageFormat::None;
    }
    // The fifth character stays 0 and ends the string for strcmp.
    char ending[5] = {};
    for (int i = 0; i < 4; ++i) {
        char c = fileName[length - 4 + i];
        ending[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    if (std::strcmp(ending, ".tga") == 0) {
        return ImageFormat::Tga;
    }
    if (std::strcmp(ending, ".dds") == 0) {
        return ImageFormat::Dds;
    }
    if (std::strcmp(ending, ".bmp") == 0) {
        return ImageFormat::Bmp;
    }
    return ImageFormat::None;
}

} // namespace Tarvik::Graphics
