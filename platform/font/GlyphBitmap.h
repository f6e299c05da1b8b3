#pragma once

#include "platform/font/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <vector>

namespace platform::font {

// Byte size of one row of a glyph image of the given width, padded to 4 bytes.
size_t glyphRowBytes(unsigned width, GlyphFormat format);

// Copies a rendered FreeType bitmap into the glyph image layout of the format (rows top down,
// padded to 4 bytes with zeros). The library converts bitmaps in unusual pixel modes.
void packGlyphBitmap(FT_Library library, const FT_Bitmap& source, GlyphFormat format, std::vector<uint8_t>& image);

} // namespace platform::font
