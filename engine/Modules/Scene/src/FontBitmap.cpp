/*
 * Serves glyphs from ready-made images. The constructor loads the textures and copies the glyph
 * table; getChar searches that table and turns the glyph's pixel rectangle into texture
 * coordinates.
 */
#include "BitmapGlyphSearch.h"
#include "FontImpl.h"

#include <algorithm>
#include <vector>

namespace Tarvik::Scene {

int findBitmapGlyph(const Font::BitmapGlyph* glyphs, int count, int code)
{
    if (count <= 0) {
        return -1;
    }
    int lo = 0;
    int hi = count - 1;
    // lo stays inside the table, because mid is below hi while the loop runs. In codes 10, 20, 30,
    // 40 a search for 15 sees 20, sets hi to 0 and ends at 10, so the last test gives -1.
    while (lo < hi) {
        int mid = (lo + hi) / 2;
        if (glyphs[mid].code < code) {
            lo = mid + 1;
        } else if (glyphs[mid].code > code) {
            hi = mid - 1;
        } else {
            lo = mid;
            break;
        }
    }
    return glyphs[lo].code == code ? lo : -1;
}

namespace {

// A font of pre-drawn glyph images and the table that says where each code's
// glyph lies.
class FontImplBitmap : public FontImpl {
public:
    FontImplBitmap(const void* const* images, const int* imageSizes, int imageCount,
                   const Font::BitmapGlyph* glyphs, int glyphCount)
        : FontImpl(0)
    {
        for (int i = 0; i < imageCount; ++i) {
            mTextures.push_back(Graphics::Texture::create(images[i], imageSizes[i]));
        }
        if (glyphCount > 0) {
            mGlyphs.assign(glyphs, glyphs + glyphCount);
        }
        // The tallest glyph sets the font's height, starting from the 0 given to FontImpl; an
        // empty table leaves it at 0.
        for (const Font::BitmapGlyph& glyph : mGlyphs) {
            mCharHeight = std::max<int>(mCharHeight, glyph.height);
        }
    }

    bool getChar(Graphics::Texture* texture, Math::Vector2* uvTopLeft, Math::Vector2* uvBottomRight, int code,
                 int* room) override
    {
        int index = findBitmapGlyph(mGlyphs.data(), static_cast<int>(mGlyphs.size()), code);
        // An entry that names a texture beyond the loaded ones counts as missing. The outputs are
        // left untouched in both cases.
        if (index < 0 || mGlyphs[static_cast<std::size_t>(index)].texture >= mTextures.size()) {
            return false;
        }
        const Font::BitmapGlyph& glyph = mGlyphs[static_cast<std::size_t>(index)];
        *texture = mTextures[glyph.texture];
        float width = static_cast<float>(texture->width());
        float height = static_cast<float>(texture->height());
        // In a texture 256 wide, x 64 and width 32 give u from 0.25 to 0.375.
        uvTopLeft->set(glyph.x / width, glyph.y / height);
        uvBottomRight->set((glyph.x + glyph.width) / width, (glyph.y + glyph.height) / height);
        // Pre-drawn cells start at the pen.
        *room = 0;
        return true;
    }

private:
    std::vector<Graphics::Texture> mTextures;
    std::vector<Font::BitmapGlyph> mGlyphs;
};

} // namespace

Font Font::create(const void* const* images, const int* imageSizes, int imageCount, const Font::BitmapGlyph* glyphs,
                  int glyphCount)
{
    return makeFont(new FontImplBitmap(images, imageSizes, imageCount, glyphs, glyphCount));
}

} // namespace Tarvik::Scene
