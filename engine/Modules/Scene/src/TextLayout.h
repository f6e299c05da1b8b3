#pragma once

#include "Tarvik/Graphics/Texture.h"
#include "Tarvik/Math/Vector.h"
#include "Tarvik/Scene/Font.h"

#include <string>

namespace Tarvik::Scene {

// One queued text.
struct TextRequest {
    Math::Vector2 position; // top left of the first line, pixels
    float depth = 0.f;
    std::string text;
    unsigned color = 0;
    Font font;
    bool wrap = false;
};

// One glyph placed for a draw.
struct LaidGlyph {
    Math::Vector3 position; // x, y, depth
    Math::Vector2 uvTopLeft;
    Math::Vector2 uvBottomRight;
    Math::Vector2 size; // pixels
    float room = 0.f; // pixels of the glyph left of the pen; it advances by size.x - room
    Graphics::Texture texture; // empty: drawn as a plain box
    unsigned color = 0;
};

// Where the layout gets its glyphs from.
class GlyphSource {
public:
    virtual ~GlyphSource() = default;
    virtual float lineHeight() = 0;
    // Fills the glyph's texture, texture corners and size; false when there
    // is no glyph for the code.
    virtual bool find(int code, LaidGlyph* glyph) = 0;
};

// The glyphs of a font; sizes follow from the corners and the texture size.
class FontGlyphSource : public GlyphSource {
public:
    explicit FontGlyphSource(const Font& font) : mFont(font) {}
    float lineHeight() override;
    bool find(int code, LaidGlyph* glyph) override;

private:
    const Font& mFont;
};

// Lays out one request into glyphs[count..capacity) and returns the new
// count. Line feeds start a new line at the request's x; without wrap the
// rest of a line that starts beyond the viewport's right edge is dropped,
// with wrap a glyph that would cross the edge starts a new line; a glyph
// whose line starts below the bottom ends the request. A code for which the
// source has no glyph is a square box of the line height. Sets *overflow when
// glyphs were dropped for want of room.
int layoutText(const TextRequest& request, GlyphSource& source, float viewportWidth, float viewportHeight,
               LaidGlyph* glyphs, int count, int capacity, bool* overflow);

// Greater depth first; at equal depth glyphs of one texture stand together.
void orderGlyphs(const LaidGlyph** glyphs, int count);

} // namespace Tarvik::Scene
