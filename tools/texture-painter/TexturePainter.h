#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace TexturePainter {

// A painted picture: texels A8R8G8B8 (alpha in the top byte), top row first.
struct Canvas {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> texels;

    std::uint32_t at(int x, int y) const { return texels[static_cast<std::size_t>(y) * width + x]; }
};

// Paints a texture source (its format is described at the top of main.cpp).
// False with a message naming the line when the source is refused; the
// canvas is then left as it was.
bool paint(const std::string& source, Canvas* canvas, std::string* error);

// The canvas as a 32-bit TGA with alpha, top row first, which the engine's
// image reader takes as it stands.
std::vector<unsigned char> tgaFile(const Canvas& canvas);

} // namespace TexturePainter
