#pragma once

#include "Tarvik/Scene/Font.h"

namespace Tarvik::Scene {

// The index of the code's glyph in a table ascending by code, found by
// halving; -1 when the table has none.
int findBitmapGlyph(const Font::BitmapGlyph* glyphs, int count, int code);

} // namespace Tarvik::Scene
