/*
 * Checks the font layer from the request for a face to the metrics and bitmaps of single glyphs.
 * The tests build a font, mostly through gothic(), turn a CP932 literal into a character code and
 * have render() fetch the glyph, whose helpers then read pixels and sum ink in either bitmap
 * format. Heights, pitch, row padding, synthetic styles and refusals are compared with relations
 * between measurements rather than stored images, so the checks do not hang on one installed face.
 */
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

using platform::Font;
using platform::FontRequest;
using platform::GlyphFormat;
using platform::GlyphMetrics;

// The face the game asks for; the literal is compiled to CP932 bytes like all game text.
const char* const kGameFace = "ＭＳ ゴシック";

// The character code of a one- or two-byte CP932 literal, formed as the string renderer forms it.
uint32_t code(const char* character)
{
    // Without the unsigned casts a byte above 0x7F could sign-extend and spoil the code. "あ" is 82
    // A0 and gives 0x82A0; "A" ends after one byte and gives 0x41.
    auto lead = static_cast<unsigned char>(character[0]);
    return character[1] ? lead << 8 | static_cast<unsigned char>(character[1]) : lead;
}

// The pointer is null when Font::create refuses the request, so callers assert it before use.
// Positive heights ask for the cell, negative ones for the em.
std::unique_ptr<Font> gothic(int height, bool proportional = false, int weight = 0, bool italic = false)
{
    FontRequest request;
    request.faceName = kGameFace;
    request.height = height;
    request.weight = weight;
    request.italic = italic;
    request.proportional = proportional;
    return Font::create(request);
}

// One rendered character. The helpers need the format the bitmap was rendered in, because the
// glyph does not store it.
struct Glyph {
    GlyphMetrics metrics;
    std::vector<uint8_t> bitmap;

    size_t rowBytes(GlyphFormat format) const
    {
        // Rows are padded to four bytes. A box 13 pixels wide takes 13 bytes in grey, padded to
        // 16, and 2 bytes in mono, padded to 4.
        size_t bytes = format == GlyphFormat::Grey ? metrics.blackBoxX : (metrics.blackBoxX + 7) / 8;
        return (bytes + 3) / 4 * 4;
    }

    // Coverage of a pixel inside the black box, 0..64 for grey and 0 or 64 for mono.
    unsigned at(GlyphFormat format, int x, int y) const
    {
        const uint8_t* row = bitmap.data() + y * rowBytes(format);
        if (format == GlyphFormat::Grey) {
            return row[x];
        }
        // Mono pixels run from the high bit down: x = 10 is in byte 1, shifted right by 7 - 2 = 5.
        // A set bit counts as 64 so that both formats share one scale.
        return (row[x / 8] >> (7 - x % 8)) & 1 ? 64 : 0;
    }

    // Sums coverage over the black box and leaves the padding out. An empty box gives 0 without
    // reading the bitmap.
    unsigned ink(GlyphFormat format) const
    {
        unsigned sum = 0;
        for (int y = 0; y < metrics.blackBoxY; ++y) {
            for (int x = 0; x < metrics.blackBoxX; ++x) {
                sum += at(format, x, y);
            }
        }
        return sum;
    }
};

// A refused glyph is recorded as a failure but does not stop the test, since EXPECT_TRUE lets the
// function return.
Glyph render(Font& font, const char* character, GlyphFormat format = GlyphFormat::Grey)
{
    Glyph glyph;
    EXPECT_TRUE(font.glyph(code(character), format, glyph.metrics, glyph.bitmap)) << character;
    return glyph;
}

TEST(Font, FindsAJapaneseFaceForTheGameFaceAndForAnUnknownOne)
{
    for (const char* name : {kGameFace, "No Such Face", ""}) {
        for (bool proportional : {false, true}) {
            FontRequest request;
            request.faceName = name;
            request.height = 16;
            request.proportional = proportional;
            std::unique_ptr<Font> font = Font::create(request);
            ASSERT_TRUE(font) << name;
            EXPECT_TRUE(font->face().japanese) << font->face().family;
            EXPECT_FALSE(font->face().family.empty());

            // A face without kana would draw both as the same missing-glyph box.
            Glyph a = render(*font, "あ");
            Glyph kanji = render(*font, "漢");
            EXPECT_GT(a.ink(GlyphFormat::Grey), 0u);
            EXPECT_NE(a.bitmap, kanji.bitmap);
        }
    }
}

TEST(Font, HonoursTheRequestedPitch)
{
    std::unique_ptr<Font> fixed = gothic(20, false);
    ASSERT_TRUE(fixed);
    // The wide W sets the half-width advance that the narrow i and the one-byte katakana must
    // share. The full-width character may differ from twice that by one pixel, for rounding.
    int half = render(*fixed, "W").metrics.cellIncX;
    EXPECT_EQ(render(*fixed, "i").metrics.cellIncX, half);
    EXPECT_EQ(render(*fixed, "\xB1").metrics.cellIncX, half);
    EXPECT_NEAR(render(*fixed, "あ").metrics.cellIncX, 2 * half, 1);

    std::unique_ptr<Font> proportional = gothic(20, true);
    ASSERT_TRUE(proportional);
    EXPECT_LT(render(*proportional, "i").metrics.cellIncX, render(*proportional, "W").metrics.cellIncX);
}

TEST(Font, CellHeightIsTheRequestedHeightAndGlyphsFitIt)
{
    for (int height : {8, 12, 16, 19, 24, 32, 48, 100}) {
        std::unique_ptr<Font> font = gothic(height);
        ASSERT_TRUE(font);
        const platform::FontMetrics& metrics = font->metrics();
        EXPECT_EQ(metrics.height, height);
        EXPECT_EQ(metrics.ascent + metrics.descent, height);
        EXPECT_GT(metrics.ascent, metrics.descent);
        EXPECT_GT(metrics.descent, 0);

        for (const char* character : {"あ", "漢", "A", "g", "\xB1"}) {
            Glyph glyph = render(*font, character);
            SCOPED_TRACE(testing::Message() << "height " << height << " character " << code(character));
            EXPECT_GT(glyph.metrics.blackBoxX, 0);
            EXPECT_GT(glyph.metrics.blackBoxY, 0);
            EXPECT_LE(glyph.metrics.blackBoxY, height);
            // originY is the top of the black box above the baseline, and subtracting blackBoxY
            // gives its bottom edge. Both may overshoot by one pixel: with ascent 14 and descent
            // 2, the top may reach 15 and the bottom -3.
            EXPECT_LE(glyph.metrics.originY, metrics.ascent + 1);
            EXPECT_GE(glyph.metrics.originY - glyph.metrics.blackBoxY, -metrics.descent - 1);
            EXPECT_LE(glyph.metrics.cellIncX, height);
            EXPECT_EQ(glyph.metrics.cellIncY, 0);
        }
        // A full-width character fills most of its cell.
        EXPECT_GE(render(*font, "あ").metrics.cellIncX * 4, height * 3);
    }
}

TEST(Font, NegativeHeightIsTheEmAndTheCellIsTaller)
{
    // With -20 the em itself is 20 pixels, so a full-width character advances exactly 20 while
    // ascent plus descent comes out larger.
    std::unique_ptr<Font> font = gothic(-20);
    ASSERT_TRUE(font);
    EXPECT_GT(font->metrics().height, 20);
    EXPECT_EQ(font->metrics().ascent + font->metrics().descent, font->metrics().height);
    EXPECT_EQ(render(*font, "あ").metrics.cellIncX, 20);
}

TEST(Font, GreyHas65LevelsAndMonoOneBitInPaddedRows)
{
    std::unique_ptr<Font> font = gothic(24);
    ASSERT_TRUE(font);
    for (GlyphFormat format : {GlyphFormat::Grey, GlyphFormat::Mono}) {
        Glyph glyph = render(*font, "あ", format);
        SCOPED_TRACE(format == GlyphFormat::Grey ? "grey" : "mono");
        // This has to be an ASSERT: the loops below index the bitmap by these dimensions and would
        // read past a shorter one.
        ASSERT_EQ(glyph.bitmap.size(), glyph.rowBytes(format) * glyph.metrics.blackBoxY);
        EXPECT_EQ(glyph.rowBytes(format) % 4, 0u);

        // A value strictly between 0 and 64 shows antialiasing. Grey must have at least one, and
        // mono can have none because at() yields just 0 or 64 there.
        bool partial = false;
        unsigned highest = 0;
        for (int y = 0; y < glyph.metrics.blackBoxY; ++y) {
            for (int x = 0; x < glyph.metrics.blackBoxX; ++x) {
                unsigned value = glyph.at(format, x, y);
                highest = std::max(highest, value);
                partial = partial || (value > 0 && value < 64);
            }
        }
        EXPECT_EQ(highest, 64u);
        EXPECT_EQ(partial, format == GlyphFormat::Grey);
        if (format == GlyphFormat::Grey) {
            // The scan covers the raw bytes, padding included, so a 0..255 scale would be caught.
            EXPECT_LE(*std::max_element(glyph.bitmap.begin(), glyph.bitmap.end()), 64);
        }

        // Padding beyond the black box is zero in every row.
        size_t usedBits = static_cast<size_t>(glyph.metrics.blackBoxX) * (format == GlyphFormat::Grey ? 8 : 1);
        for (int y = 0; y < glyph.metrics.blackBoxY; ++y) {
            const uint8_t* row = glyph.bitmap.data() + y * glyph.rowBytes(format);
            for (size_t bit = usedBits; bit < glyph.rowBytes(format) * 8; ++bit) {
                ASSERT_EQ((row[bit / 8] >> (7 - bit % 8)) & 1, 0) << "row " << y << " bit " << bit;
            }
        }
    }
}

TEST(Font, OneByteCodesAndASpace)
{
    std::unique_ptr<Font> font = gothic(16);
    ASSERT_TRUE(font);
    for (const char* character : {"A", "\xB1"}) {
        Glyph glyph = render(*font, character);
        EXPECT_GT(glyph.ink(GlyphFormat::Grey), 0u) << code(character);
        EXPECT_GT(glyph.metrics.cellIncX, 0);
    }

    // A space has an advance and no ink at all, in either format.
    for (GlyphFormat format : {GlyphFormat::Grey, GlyphFormat::Mono}) {
        Glyph space;
        // Stale bytes go in first, so an empty vector afterwards proves that the call cleared it.
        space.bitmap.assign(3, 0xEE);
        ASSERT_TRUE(font->glyph(code(" "), format, space.metrics, space.bitmap));
        EXPECT_TRUE(space.bitmap.empty());
        EXPECT_EQ(space.metrics.blackBoxX, 0);
        EXPECT_EQ(space.metrics.blackBoxY, 0);
        // The font is fixed pitch, so the space must advance as far as any half-width letter.
        EXPECT_EQ(space.metrics.cellIncX, render(*font, "A").metrics.cellIncX);
    }
}

// Hinting snaps both edges of a thin horizontal stroke to one pixel line at some sizes (the
// underscore at 16 to 20 pixels), which leaves the grey image empty; the stroke must still show.
TEST(Font, AThinStrokeKeepsItsInkInGreyAtEverySize)
{
    for (int height = 8; height <= 40; ++height) {
        std::unique_ptr<Font> font = gothic(height);
        ASSERT_TRUE(font);
        // The last literal is the two-byte long vowel mark, a full-width horizontal stroke beside
        // the two one-byte ones.
        for (const char* character : {"_", "-", "\x81\x5B"}) {
            Glyph glyph = render(*font, character);
            SCOPED_TRACE(testing::Message() << "height " << height << " code " << std::hex << code(character));
            EXPECT_GT(glyph.ink(GlyphFormat::Grey), 0u);
            EXPECT_EQ(glyph.bitmap.size(), glyph.rowBytes(GlyphFormat::Grey) * glyph.metrics.blackBoxY);
            // Keeping the ink must not move the text: the grey advance has to equal the mono one.
            EXPECT_EQ(glyph.metrics.cellIncX, render(*font, character, GlyphFormat::Mono).metrics.cellIncX);
        }
        // A space stays without ink.
        EXPECT_TRUE(render(*font, " ").bitmap.empty());
    }
}

TEST(Font, ABadCodeFailsAndLeavesTheOutputsAlone)
{
    std::unique_ptr<Font> font = gothic(16);
    ASSERT_TRUE(font);
    for (uint32_t bad : {0x81u, 0x8100u, 0x4142u, 0xFFu, 0x10041u}) {
        GlyphMetrics metrics;
        // Marker values make any write by the refused call visible, in the metrics as well as in
        // the size and bytes of the bitmap.
        metrics.blackBoxX = 77;
        metrics.cellIncX = 55;
        std::vector<uint8_t> bitmap(5, 0xAB);
        EXPECT_FALSE(font->glyph(bad, GlyphFormat::Grey, metrics, bitmap)) << std::hex << bad;
        EXPECT_EQ(metrics.blackBoxX, 77);
        EXPECT_EQ(metrics.cellIncX, 55);
        EXPECT_EQ(bitmap, std::vector<uint8_t>(5, 0xAB));
    }
    // The font goes on working after a refusal.
    EXPECT_GT(render(*font, "あ").ink(GlyphFormat::Grey), 0u);
}

TEST(Font, BoldAndItalicAreSynthesisedForAFaceWithoutThem)
{
    std::unique_ptr<Font> regular = gothic(24);
    std::unique_ptr<Font> bold = gothic(24, false, 700);
    std::unique_ptr<Font> italic = gothic(24, false, 0, true);
    ASSERT_TRUE(regular && bold && italic);
    Glyph plain = render(*regular, "漢");

    // The ink is compared only if the style was synthesised, since a face with a real bold
    // promises no fixed gain. Synthetic bold must add over a tenth: from 1000 to more than 1100.
    if (bold->face().syntheticBold) {
        EXPECT_GT(render(*bold, "漢").ink(GlyphFormat::Grey), plain.ink(GlyphFormat::Grey) * 11 / 10);
    }
    if (italic->face().syntheticItalic) {
        // Slanting shifts the rows against each other, which widens the black box.
        EXPECT_GT(render(*italic, "漢").metrics.blackBoxX, plain.metrics.blackBoxX);
    }
    EXPECT_FALSE(regular->face().syntheticBold || regular->face().syntheticItalic);
}

TEST(Font, RefusesHeightsOutOfRange)
{
    // Zero and magnitudes of 1025 are refused for cell and em heights alike, and the refusal shows
    // as a null pointer.
    for (int height : {0, 1025, -1025}) {
        EXPECT_FALSE(gothic(height)) << height;
    }
}

} // namespace
