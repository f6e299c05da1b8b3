#pragma once

#include "Tarvik/Scene/Font.h"

#include <cstdint>
#include <string>
#include <vector>

namespace SceneTest {

// The character codes of a CP932 text, a lead byte and its trail as one.
std::vector<int> codesOf(const char* text);

// An uncompressed 8-bit grey TGA (image type 3, rows top first) of the size,
// with every pixel of the given rectangles at 255.
struct InkRect {
    int x, y, width, height;
};
std::vector<unsigned char> greyTga(int width, int height, const std::vector<InkRect>& ink);

// A bitmap font of one such image and its glyph table.
Tarvik::Scene::Font bitmapFont(const std::vector<unsigned char>& image,
                               const std::vector<Tarvik::Scene::Font::BitmapGlyph>& glyphs);

// The alpha bytes of a glyph's cell, read back from its texture; rows top down.
struct Cell {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
    bool white = true; // every pixel's colour is white: the text colour comes from the vertices
    int ink() const;
};
Cell readCell(const Tarvik::Scene::Font& font, int code);

} // namespace SceneTest
