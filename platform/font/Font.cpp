#include "platform/font/Font.h"

#include "platform/font/CharacterDecoder.h"
#include "platform/font/FaceFinder.h"
#include "platform/font/GlyphBitmap.h"
#include "platform/system/Debug.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <string>

namespace platform {

namespace {

const int kLargestHeight = 1024;

// Each font owns its library, so fonts share no FreeType state.
struct Library {
    FT_Library library = nullptr;
    FT_Face face = nullptr;

    ~Library()
    {
        if (face) {
            FT_Done_Face(face);
        }
        if (library) {
            FT_Done_FreeType(library);
        }
    }
};

// Ascent and descent of the face in font units, as the cell height is measured: the Windows
// ascent and descent of the OS/2 table where the face has them, else the horizontal header's.
void designCell(FT_Face face, long& ascent, long& descent)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        ascent = os2->usWinAscent;
        descent = os2->usWinDescent;
    } else {
        ascent = face->ascender;
        descent = -face->descender;
    }
    if (ascent + descent <= 0) {
        ascent = face->units_per_EM;
        descent = 0;
    }
}

long roundedDivide(long numerator, long denominator)
{
    return (numerator + denominator / 2) / denominator;
}

void log(const std::string& line)
{
    debugOutput(("Font : " + line + "\n").c_str());
}

} // namespace

struct Font::Impl {
    FontFace face;
    FontMetrics metrics;
    Library freetype;
    font::CharacterDecoder decoder;
};

std::unique_ptr<Font> Font::create(const FontRequest& request)
{
    if (request.height == 0 || request.height > kLargestHeight || request.height < -kLargestHeight) {
        log("height " + std::to_string(request.height) + " is out of range");
        return nullptr;
    }
    std::optional<FontFace> face = font::findFace(request);
    if (!face) {
        log("no scalable face is installed");
        return nullptr;
    }

    auto impl = std::make_unique<Impl>();
    impl->face = *face;
    if (FT_Init_FreeType(&impl->freetype.library) != 0) {
        log("FreeType does not start");
        return nullptr;
    }
    if (FT_New_Face(impl->freetype.library, face->file.c_str(), face->index, &impl->freetype.face) != 0 ||
        !FT_IS_SCALABLE(impl->freetype.face)) {
        log("cannot open " + face->file);
        return nullptr;
    }
    FT_Face ftFace = impl->freetype.face;
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);

    // Like GDI: a positive height is the whole cell, so the em is the part of it the design gives
    // to the em square; a negative height is the em itself. The em is whole pixels, as hinting wants.
    long designAscent = 0;
    long designDescent = 0;
    designCell(ftFace, designAscent, designDescent);
    long unitsPerEm = ftFace->units_per_EM;
    long cell = request.height > 0 ? request.height : 0;
    long em = request.height > 0 ? roundedDivide(cell * unitsPerEm, designAscent + designDescent) : -request.height;
    em = std::max(em, 1L);
    if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(em)) != 0) {
        log("cannot size " + face->file + " to " + std::to_string(em) + " pixels");
        return nullptr;
    }
    long ascent = roundedDivide(designAscent * em, unitsPerEm);
    if (request.height > 0) {
        impl->metrics.height = static_cast<int>(cell);
        impl->metrics.ascent = static_cast<int>(std::clamp(ascent, 0L, cell));
    } else {
        impl->metrics.ascent = static_cast<int>(ascent);
        impl->metrics.height = static_cast<int>(ascent + roundedDivide(designDescent * em, unitsPerEm));
    }
    impl->metrics.descent = impl->metrics.height - impl->metrics.ascent;
    return std::unique_ptr<Font>(new Font(std::move(impl)));
}

Font::Font(std::unique_ptr<Impl> impl) : mImpl(std::move(impl))
{
}

Font::~Font() = default;

const FontFace& Font::face() const
{
    return mImpl->face;
}

const FontMetrics& Font::metrics() const
{
    return mImpl->metrics;
}

bool Font::glyph(uint32_t code, GlyphFormat format, GlyphMetrics& metrics, std::vector<uint8_t>& bitmap)
{
    std::optional<char32_t> character = mImpl->decoder.decode(code);
    if (!character) {
        return false;
    }
    FT_Face face = mImpl->freetype.face;
    // A character the face lacks maps to glyph 0, the face's missing-glyph box.
    FT_UInt index = FT_Get_Char_Index(face, *character);
    FT_Int32 flags = FT_LOAD_NO_BITMAP | (format == GlyphFormat::Mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, flags) != 0) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    if (mImpl->face.syntheticBold) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (mImpl->face.syntheticItalic) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (slot->format != FT_GLYPH_FORMAT_BITMAP &&
        FT_Render_Glyph(slot, format == GlyphFormat::Mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0) {
        return false;
    }

    font::packGlyphBitmap(mImpl->freetype.library, slot->bitmap, format, bitmap);
    // Some faces give a space a contour that covers nothing; it is as inkless as no contour.
    if (std::all_of(bitmap.begin(), bitmap.end(), [](uint8_t byte) { return byte == 0; })) {
        bitmap.clear();
    }
    GlyphMetrics result;
    if (!bitmap.empty()) {
        result.blackBoxX = static_cast<int>(slot->bitmap.width);
        result.blackBoxY = static_cast<int>(slot->bitmap.rows);
        result.originX = slot->bitmap_left;
        result.originY = slot->bitmap_top;
    }
    result.cellIncX = static_cast<int>((slot->advance.x + 32) >> 6);
    metrics = result;
    return true;
}

} // namespace platform
