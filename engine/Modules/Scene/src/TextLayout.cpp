/*
 * Turns queued texts into placed glyphs and sorts them for drawing. layoutText() walks the bytes
 * of a text, asks a glyph source for each code and moves a pen along; orderGlyphs() then arranges
 * pointers to the results of all texts.
 */
#include "TextLayout.h"

#include "Tarvik/Base/ShiftJis.h"

#include <algorithm>
#include <functional>

namespace Tarvik::Scene {

float FontGlyphSource::lineHeight()
{
    return static_cast<float>(mFont.charHeight());
}

bool FontGlyphSource::find(int code, LaidGlyph* glyph)
{
    int room = 0;
    if (!mFont.getChar(&glyph->texture, &glyph->uvTopLeft, &glyph->uvBottomRight, code, &room)) {
        return false;
    }
    glyph->room = static_cast<float>(room);
    // Texture corners are fractions of the texture: from 0.25 to 0.5 on a texture 256 wide makes
    // 64 pixels.
    glyph->size.set((glyph->uvBottomRight.x - glyph->uvTopLeft.x) * static_cast<float>(glyph->texture.width()),
                    (glyph->uvBottomRight.y - glyph->uvTopLeft.y) * static_cast<float>(glyph->texture.height()));
    return true;
}

int layoutText(const TextRequest& request, GlyphSource& source, float viewportWidth, float viewportHeight,
               LaidGlyph* glyphs, int count, int capacity, bool* overflow)
{
    Math::Vector2 pen = request.position;
    float lineHeight = source.lineHeight();
    const std::string& text = request.text;
    std::size_t length = text.size();
    for (std::size_t i = 0; i < length;) {
        int code = static_cast<unsigned char>(text[i]);
        // Two bytes form one code, the first being the high one: 0x82 and 0xA0 give 0x82A0. A lead
        // byte that ends the text is taken as a code by itself, so nothing is read past the end.
        if (isLeadByte(text[i]) && i + 1 < length) {
            code = code * 256 + static_cast<unsigned char>(text[i + 1]);
            i += 2;
        } else {
            ++i;
        }
        if (code == '\n') {
            pen.x = request.position.x;
            pen.y += lineHeight;
            continue;
        }
        // Tested after the line feed, which takes no slot and so cannot overflow.
        if (count >= capacity) {
            *overflow = true;
            return count;
        }
        LaidGlyph& glyph = glyphs[count];
        // The slot may hold leftovers of an earlier lookup.
        glyph.texture.release();
        glyph.room = 0.f;
        if (!source.find(code, &glyph)) {
            glyph.texture.release();
            glyph.uvTopLeft.set(0.f, 0.f);
            glyph.uvBottomRight.set(0.f, 0.f);
            glyph.size.set(lineHeight, lineHeight);
        }
        if (request.wrap) {
            // With a viewport 100 wide, a 16 pixel glyph without room at pen 90 would end at 106
            // and wraps. The test is made once, so a glyph wider than the line is still placed.
            if (viewportWidth < pen.x - glyph.room + glyph.size.x) {
                pen.x = request.position.x;
                pen.y += lineHeight;
            }
        } else if (viewportWidth < pen.x) {
            break;
        }
        if (viewportHeight < pen.y) {
            break;
        }
        glyph.position.set(pen.x - glyph.room, pen.y, request.depth);
        glyph.color = request.color;
        ++count;
        // With size 20, room 4 and the pen at 50, the glyph starts at 46 and the pen moves to 66,
        // the glyph's right edge.
        pen.x += glyph.size.x - glyph.room;
    }
    // A glyph looked up but not placed must not keep its texture alive.
    if (count < capacity) {
        glyphs[count].texture.release();
    }
    return count;
}

// Glyphs equal in depth and texture come out in no particular order, as std::sort is not stable.
void orderGlyphs(const LaidGlyph** glyphs, int count)
{
    std::sort(glyphs, glyphs + count, [](const LaidGlyph* a, const LaidGlyph* b) {
        if (a->position.z != b->position.z) {
            return a->position.z > b->position.z;
        }
        // The same order as Texture::operator<: the identity of the objects.
        return std::less<const Graphics::TextureImpl*>()(a->texture.impl(), b->texture.impl());
    });
}

} // namespace Tarvik::Scene
