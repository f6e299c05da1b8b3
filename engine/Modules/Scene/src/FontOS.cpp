/*
 * Draws characters of a system face on demand and remembers where they lie. getChar looks the code
 * up in mGlyphs and on a miss calls addGlyph, which rasterises the character, composes a cell,
 * asks the packer for a place, copies the pixels into that page and records the result. A
 * character that cannot be drawn gets a blank cell instead, so getChar returns true here for every
 * code.
 */
#include "FontImpl.h"
#include "GlyphCell.h"

#include "Tarvik/Base/DebugStream.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Tarvik::Scene {

namespace {

// A font of the system's own faces. Each character is rasterised the first
// time it is asked for and packed into large cache textures, its pages, which
// only grow for the font's life.
class FontImplOS : public FontImpl {
public:
    FontImplOS(const char* faceName, int charHeight, bool bold, bool italic, bool proportional, bool antialias,
               int textureWidth, int textureHeight);

    bool getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight, int code,
                 int* room) override;

private:
    // Where a cell lies in its page, in pixels. A byte is enough for height, width and room,
    // because cells are clamped to 255 a side and room to the cell's width.
    struct Glyph {
        std::uint8_t page;
        std::uint8_t height;
        std::uint8_t width;
        std::uint16_t x;
        std::uint16_t y;
        // Columns of the cell left of the pen.
        std::uint8_t room;
    };

    // Expects a code that is not in mGlyphs yet; getChar checks that first.
    const Glyph& addGlyph(std::uint16_t code);

    int mAscent = 0;
    bool mAntialias;
    std::unique_ptr<platform::Font> mFont;
    // A std::map leaves its elements in place when others are inserted, so the reference addGlyph
    // returns stays valid.
    std::map<std::uint16_t, Glyph> mGlyphs;
    std::map<int, Graphics::Texture> mPages;
    int mPageWidth;
    int mPageHeight;
    ShelfPacker mPacker;
    // Working image of the glyph being added: mFont->glyph fills it and composeGlyphCell reads it.
    std::vector<std::uint8_t> mBitmap;
};

FontImplOS::FontImplOS(const char* faceName, int charHeight, bool bold, bool italic, bool proportional,
                       bool antialias, int textureWidth, int textureHeight)
    : FontImpl(charHeight),
      mAntialias(antialias),
      mPageWidth(textureWidth),
      mPageHeight(textureHeight),
      mPacker(0, 0)
{
    // Page 0 has to exist up front, since the packer sets newPage only when it moves on from a
    // page.
    Graphics::Texture first = Graphics::Texture::create(textureWidth, textureHeight, false);
    mPages[0] = first;
    // Cells are packed against the size the texture really has.
    mPacker = ShelfPacker(first.width(), first.height());

    platform::FontRequest request;
    request.faceName = faceName;
    request.height = charHeight;
    request.weight = bold ? 700 : 0;
    request.italic = italic;
    request.proportional = proportional;
    mFont = platform::Font::create(request);
    if (mFont) {
        // The face's own height replaces the requested one, both for charHeight() and as the least
        // height asked of a cell.
        mCharHeight = mFont->metrics().height;
        mAscent = mFont->metrics().ascent;
    } else {
        // Without any face the text still takes its room, in blank cells.
        gDebugStream << "Font : no face for a font of height " << std::to_string(charHeight)
                     << "; its characters stay blank" << endl;
        mAscent = charHeight;
    }
}

const FontImplOS::Glyph& FontImplOS::addGlyph(std::uint16_t code)
{
    platform::GlyphFormat format = mAntialias ? platform::GlyphFormat::Grey : platform::GlyphFormat::Mono;
    platform::GlyphMetrics metrics;
    GlyphCell cell;
    if (mFont && mFont->glyph(code, format, metrics, mBitmap)) {
        // The packer's limits go in here, so the cell is cut to them before place sees it.
        cell = composeGlyphCell(metrics, mBitmap, format, mAscent, mCharHeight, mPacker.largestWidth(),
                                mPacker.largestHeight());
    } else {
        cell = blankGlyphCell(mCharHeight, mPacker.largestWidth(), mPacker.largestHeight());
    }

    ShelfPacker::Placement placement = mPacker.place(cell.width, cell.height);
    if (placement.newPage) {
        // Created with the same arguments as page 0, because the packer measures every page by
        // that first texture's real size.
        mPages[placement.page] = Graphics::Texture::create(mPageWidth, mPageHeight, false);
    }
    // A cell clamped to nothing has no pixels to lock, yet it is still recorded below, so its code
    // is not rasterised again.
    if (cell.width > 0 && cell.height > 0) {
        Graphics::Texture& page = mPages[placement.page];
        unsigned* pixels = nullptr;
        int pitch = 0;
        page.lock(&pixels, &pitch, placement.x, placement.y, cell.width, cell.height, 0);
        for (int y = 0; y < cell.height; ++y) {
            // pitch counts bytes while pixels points to whole pixels, so the step goes through a
            // byte pointer: with pitch 1024, row 2 starts 2048 bytes in. The source rows are
            // packed without padding.
            unsigned* row = reinterpret_cast<unsigned*>(reinterpret_cast<unsigned char*>(pixels) +
                                                        static_cast<std::ptrdiff_t>(y) * pitch);
            const std::uint32_t* source = cell.pixels.data() + static_cast<std::size_t>(y) * cell.width;
            for (int x = 0; x < cell.width; ++x) {
                row[x] = source[x];
            }
        }
        page.unlock(&pixels, 0);
    }

    Glyph glyph;
    glyph.page = static_cast<std::uint8_t>(placement.page);
    glyph.height = static_cast<std::uint8_t>(cell.height);
    glyph.width = static_cast<std::uint8_t>(cell.width);
    glyph.x = static_cast<std::uint16_t>(placement.x);
    glyph.y = static_cast<std::uint16_t>(placement.y);
    glyph.room = static_cast<std::uint8_t>(cell.room);
    return mGlyphs.emplace(code, glyph).first->second;
}

bool FontImplOS::getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight,
                         int code, int* room)
{
    // Glyphs are keyed by the low 16 bits of the code.
    std::uint16_t key = static_cast<std::uint16_t>(code);
    auto found = mGlyphs.find(key);
    const Glyph& glyph = found != mGlyphs.end() ? found->second : addGlyph(key);
    *texture = mPages[glyph.page];
    float width = static_cast<float>(texture->width());
    float height = static_cast<float>(texture->height());
    // Divides by the texture's real size, which may differ from the size requested. In a page 256
    // wide, x 40 and width 12 give u from 0.15625 to 0.203125.
    uvTopLeft->set(glyph.x / width, glyph.y / height);
    uvBottomRight->set((glyph.x + glyph.width) / width, (glyph.y + glyph.height) / height);
    *room = glyph.room;
    return true;
}

} // namespace

Font Font::create(const char* faceName, int charHeight, bool bold, bool italic, bool proportional, bool antialias,
                  int textureWidth, int textureHeight)
{
    return makeFont(new FontImplOS(faceName, charHeight, bold, italic, proportional, antialias, textureWidth,
                                   textureHeight));
}

} // namespace Tarvik::Scene
