#pragma once

#include "Tarvik/Scene/Font.h"

#include <cstdint>

namespace Tarvik {

// The debug screen's built-in font: one 8-bit grey TGA image of 128 x 256
// pixels, a 16 x 16 grid of 8 x 16 cells indexed by the byte value, and the
// table of the 158 codes it holds (32 to 126, then the half-width katakana
// 161 to 223), in ascending order.
namespace BuiltinFont {

constexpr int kImageWidth = 128;
constexpr int kImageHeight = 256;
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;
// The 18-byte header, the pixels and the 26-byte TGA 2.0 footer.
constexpr int kImageSize = 18 + kImageWidth * kImageHeight + 26;
constexpr int kGlyphNumber = 158;

// One glyph as a bitmap font describes it: where its cell lies in which image.
using Glyph = Scene::Font::BitmapGlyph;

// The complete TGA file image (kImageSize bytes), built once.
const unsigned char* image();
// kGlyphNumber records, ascending by code.
const Glyph* glyphs();

} // namespace BuiltinFont
} // namespace Tarvik
