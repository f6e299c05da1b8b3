#pragma once

#include <cstdint>
#include <vector>

namespace Tarvik::Graphics {

// Whole image files, in the forms the engine's textures read, from 32-bit
// X8R8G8B8 pixels, top row first, rows `pitch` bytes apart. Tga and Dds keep
// the fourth byte only `withAlpha`. The screenshots and the tools that make
// textures write through these.
std::vector<unsigned char> encodeTga(int width, int height, int pitch, const std::uint32_t* pixels, bool withAlpha);
std::vector<unsigned char> encodeDds(int width, int height, int pitch, const std::uint32_t* pixels, bool withAlpha);
std::vector<unsigned char> encodeBmp(int width, int height, int pitch, const std::uint32_t* pixels);

} // namespace Tarvik::Graphics
