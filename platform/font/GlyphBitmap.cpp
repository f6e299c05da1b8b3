/*
 * Turns a bitmap rendered by FreeType into a glyph image of 65 grey levels or 1 bit per pixel. An
 * empty bitmap gives an empty image, mono and grey ones are packed directly, and other pixel modes
 * first go through a temporary grey bitmap. Packing reads every pixel as coverage 0..255, so the
 * output formats don't depend on the source mode.
 */
#include "platform/font/GlyphBitmap.h"

#include FT_BITMAP_H

namespace platform::font {

namespace {

// Coverage 0..255 of every pixel of a bitmap in one of the two modes FreeType renders outlines to.
class Coverage {
public:
    explicit Coverage(const FT_Bitmap& bitmap) : mBitmap(bitmap) {}

    unsigned at(unsigned x, unsigned y) const
    {
        const unsigned char* row = rowStart(y);
        if (mBitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
            return (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0;
        }
        // num_grays counts the levels, so the top value is one less: with 16 levels, value 5
        // becomes (5 * 255 + 7) / 15 = 85.
        unsigned levels = mBitmap.num_grays > 1 ? mBitmap.num_grays - 1 : 255;
        unsigned value = row[x] > levels ? levels : row[x];
        return (value * 255 + levels / 2) / levels;
    }

private:
    // A negative pitch means the rows are stored bottom up.
    const unsigned char* rowStart(unsigned y) const
    {
        size_t pitch = mBitmap.pitch < 0 ? static_cast<size_t>(-static_cast<long>(mBitmap.pitch))
                                         : static_cast<size_t>(mBitmap.pitch);
        size_t index = mBitmap.pitch < 0 ? mBitmap.rows - 1 - y : y;
        return mBitmap.buffer + index * pitch;
    }

    // Held by reference: the bitmap must outlive this object.
    const FT_Bitmap& mBitmap;
};

void pack(const FT_Bitmap& source, GlyphFormat format, std::vector<uint8_t>& image)
{
    size_t rowBytes = glyphRowBytes(source.width, format);
    // The zeros matter: the mono branch only sets bits, and row padding is never written.
    image.assign(rowBytes * source.rows, 0);
    Coverage coverage(source);
    for (unsigned y = 0; y < source.rows; ++y) {
        uint8_t* row = image.data() + y * rowBytes;
        for (unsigned x = 0; x < source.width; ++x) {
            unsigned value = coverage.at(x, y);
            if (format == GlyphFormat::Grey) {
                // Rounds to 0..64: 255 gives 64, 128 gives 32.
                row[x] = static_cast<uint8_t>((value * 64 + 127) / 255);
            } else if (value >= 128) {
                row[x / 8] = static_cast<uint8_t>(row[x / 8] | 0x80u >> (x % 8));
            }
        }
    }
}

} // namespace

// Width 10 takes 12 bytes in grey; in mono, 2 bytes padded to 4.
size_t glyphRowBytes(unsigned width, GlyphFormat format)
{
    size_t bytes = format == GlyphFormat::Grey ? width : (static_cast<size_t>(width) + 7) / 8;
    return (bytes + 3) & ~static_cast<size_t>(3);
}

void packGlyphBitmap(FT_Library library, const FT_Bitmap& source, GlyphFormat format, std::vector<uint8_t>& image)
{
    if (source.width == 0 || source.rows == 0 || !source.buffer) {
        image.clear();
        return;
    }
    if (source.pixel_mode == FT_PIXEL_MODE_MONO || source.pixel_mode == FT_PIXEL_MODE_GRAY) {
        pack(source, format, image);
        return;
    }
    FT_Bitmap converted;
    // Initialised first so that FT_Bitmap_Done is valid even when the conversion fails.
    FT_Bitmap_Init(&converted);
    if (FT_Bitmap_Convert(library, &source, &converted, 1) == 0) {
        pack(converted, format, image);
    } else {
        image.clear();
    }
    FT_Bitmap_Done(library, &converted);
}

} // namespace platform::font
