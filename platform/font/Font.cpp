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

bool hasInk(const std::vector<uint8_t>& image)
{
    return std::any_of(image.begin(), image.end(), [](uint8_t byte) { return byte != 0; });
}

// Any coverage at all in a rendered FreeType bitmap.
bool hasInk(const FT_Bitmap& bitmap)
{
    size_t pitch = bitmap.pitch < 0 ? static_cast<size_t>(-static_cast<long>(bitmap.pitch))
                                    : static_cast<size_t>(bitmap.pitch);
    if (!bitmap.buffer || bitmap.width == 0) {
        return false;
    }
    const unsigned char* begin = bitmap.buffer;
    return std::any_of(begin, begin + pitch * bitmap.rows, [](unsigned char byte) { return byte != 0; });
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

    // Sets *contours to the outline's contour count when asked.
    bool render(FT_UInt index, FT_Int32 target, FT_Render_Mode mode, int* contours = nullptr);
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

// Loads the glyph with the hinting of the mode (or none) and renders it in that mode, with the
// synthetic styles of the face.
bool Font::Impl::render(FT_UInt index, FT_Int32 target, FT_Render_Mode mode, int* contours)
{
    FT_Face ftFace = freetype.face;
    if (FT_Load_Glyph(ftFace, index, FT_LOAD_NO_BITMAP | target) != 0) {
        return false;
    }
    FT_GlyphSlot slot = ftFace->glyph;
    if (face.syntheticBold) {
        FT_GlyphSlot_Embolden(slot);
    }
    if (face.syntheticItalic) {
        FT_GlyphSlot_Oblique(slot);
    }
    if (contours) {
        *contours = slot->format == FT_GLYPH_FORMAT_OUTLINE ? slot->outline.n_contours : 0;
    }
    return slot->format == FT_GLYPH_FORMAT_BITMAP || FT_Render_Glyph(slot, mode) == 0;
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
    bool mono = format == GlyphFormat::Mono;
    int contours = 0;
    if (!mImpl->render(index, mono ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL,
                       mono ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL, &contours)) {
        return false;
    }
    FT_GlyphSlot slot = face->glyph;
    // The advance of the requested hinting, whatever image stands in below.
    FT_Pos advance = slot->advance.x;

    font::packGlyphBitmap(mImpl->freetype.library, slot->bitmap, format, bitmap);
    // Some faces give a space a contour that covers nothing; it is as inkless as no contour.
    if (!hasInk(bitmap)) {
        bitmap.clear();
        // Hinting can snap both edges of a thin horizontal stroke (the underscore's, at some
        // sizes) onto one pixel line, and the grey renderer then draws nothing where the glyph
        // plainly has ink. The mono renderer keeps such strokes a pixel thick, so its image stands
        // in, at full coverage, for a glyph whose unhinted outline does cover something.
        if (!mono && contours > 0 &&
            mImpl->render(index, FT_LOAD_NO_HINTING, FT_RENDER_MODE_NORMAL) &&
            hasInk(slot->bitmap) && mImpl->render(index, FT_LOAD_TARGET_MONO, FT_RENDER_MODE_MONO)) {
            font::packGlyphBitmap(mImpl->freetype.library, slot->bitmap, format, bitmap);
            if (!hasInk(bitmap)) {
                bitmap.clear();
            }
        }
    }
    GlyphMetrics result;
    if (!bitmap.empty()) {
        result.blackBoxX = static_cast<int>(slot->bitmap.width);
        result.blackBoxY = static_cast<int>(slot->bitmap.rows);
        result.originX = slot->bitmap_left;
        result.originY = slot->bitmap_top;
    }
    result.cellIncX = static_cast<int>((advance + 32) >> 6);
    metrics = result;
    return true;
}

} // namespace platform
