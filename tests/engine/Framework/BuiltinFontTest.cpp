/*
 * Checks the built-in font at byte level: first the TGA header, size and footer, then the pixels
 * against the glyph table, with both walked in code order.
 */
#include "Framework/src/BuiltinFont.h"

#include <gtest/gtest.h>

#include <cstring>

namespace Font = Tarvik::BuiltinFont;

namespace {

int inkInCell(const unsigned char* pixels, int x, int y)
{
    int ink = 0;
    for (int row = 0; row < Font::kCellHeight; ++row) {
        for (int column = 0; column < Font::kCellWidth; ++column) {
            ink += pixels[(y + row) * Font::kImageWidth + x + column] != 0;
        }
    }
    return ink;
}

} // namespace

TEST(BuiltinFont, IsAGreyTopFirstTgaWithTheVersionTwoFooter)
{
    const unsigned char* image = Font::image();
    // 18 header bytes, 128 x 256 grey pixels and a 26-byte footer: 18 + 32768 + 26 = 32812.
    EXPECT_EQ(Font::kImageSize, 32812);
    EXPECT_EQ(image[0], 0) << "no image id";
    EXPECT_EQ(image[1], 0) << "no colour map";
    EXPECT_EQ(image[2], 3) << "uncompressed grey";
    EXPECT_EQ(image[12] | image[13] << 8, 128);
    EXPECT_EQ(image[14] | image[15] << 8, 256);
    EXPECT_EQ(image[16], 8);
    EXPECT_EQ(image[17], 0x20) << "origin top-left";
    const unsigned char* footer = image + Font::kImageSize - 26;
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(footer[i], 0);
    }
    // The 18 bytes are the 17 characters and their terminating zero, which belongs to the footer
    // too.
    EXPECT_EQ(std::memcmp(footer + 8, "TRUEVISION-XFILE.", 18), 0);
}

TEST(BuiltinFont, GlyphTableCoversTheCodesInTheirCells)
{
    const unsigned char* pixels = Font::image() + 18;
    const Font::Glyph* glyphs = Font::glyphs();
    int index = 0;
    for (int code = 0; code < 256; ++code) {
        // 95 codes and 63 codes make 158 glyphs; the cells of the other codes must be blank.
        bool held = (code >= 32 && code <= 126) || (code >= 161 && code <= 223);
        if (!held) {
            EXPECT_EQ(inkInCell(pixels, (code % 16) * 8, (code / 16) * 16), 0) << code;
            continue;
        }
        // An ASSERT, because going on would read past the end of the table.
        ASSERT_LT(index, Font::kGlyphNumber);
        const Font::Glyph& glyph = glyphs[index++];
        EXPECT_EQ(glyph.code, code);
        // Code 65 lies in column 1, row 4: x 8, y 64.
        EXPECT_EQ(glyph.x, (code % 16) * 8);
        EXPECT_EQ(glyph.y, (code / 16) * 16);
        EXPECT_EQ(glyph.texture, 0);
        EXPECT_EQ(glyph.width, 8);
        EXPECT_EQ(glyph.height, 16);
        // Every glyph but the space has ink.
        EXPECT_EQ(inkInCell(pixels, glyph.x, glyph.y) > 0, code != ' ') << code;
    }
    EXPECT_EQ(index, Font::kGlyphNumber);
}
