#include "Scene/src/BitmapGlyphSearch.h"
#include "Scene/src/GlyphCell.h"

#include <gtest/gtest.h>

#include <vector>

using platform::GlyphFormat;
using platform::GlyphMetrics;
using Tarvik::Scene::composeGlyphCell;
using Tarvik::Scene::GlyphCell;
using Tarvik::Scene::ShelfPacker;

namespace {

struct Place {
    int width, height;
    int page, x, y;
    bool newPage;
};

void expectPlacements(ShelfPacker& packer, const std::vector<Place>& places)
{
    for (std::size_t i = 0; i < places.size(); ++i) {
        const Place& p = places[i];
        ShelfPacker::Placement placement = packer.place(p.width, p.height);
        EXPECT_EQ(placement.page, p.page) << "cell " << i;
        EXPECT_EQ(placement.x, p.x) << "cell " << i;
        EXPECT_EQ(placement.y, p.y) << "cell " << i;
        EXPECT_EQ(placement.newPage, p.newPage) << "cell " << i;
    }
}

TEST(ShelfPacker, ACellEndingExactlyOnTheRightEdgeStartsTheNextRow)
{
    ShelfPacker packer(32, 64);
    expectPlacements(packer, {
                                 {10, 8, 0, 0, 0, false},
                                 {10, 12, 0, 10, 0, false},
                                 {11, 8, 0, 20, 0, false}, // ends at 31
                                 {1, 8, 0, 0, 12, false},  // would end at 32: next row, under the tallest
                                 {31, 8, 0, 0, 20, false}, // 1 + 31 = 32: moves on again
                             });
}

TEST(ShelfPacker, ACellEndingExactlyOnTheBottomOpensANewPage)
{
    ShelfPacker packer(32, 32);
    expectPlacements(packer, {
                                 {20, 16, 0, 0, 0, false},
                                 {20, 15, 0, 0, 16, false}, // next row, ends at 31
                                 {20, 16, 1, 0, 0, true},   // next row would end at 48
                                 {20, 4, 1, 0, 16, false},
                             });
}

TEST(ShelfPacker, TheBottomIsTestedForEveryCellNotOnlyOnANewRow)
{
    ShelfPacker packer(32, 32);
    expectPlacements(packer, {
                                 {20, 8, 0, 0, 0, false},
                                 {20, 8, 0, 0, 8, false},  // second row at 8
                                 {10, 25, 1, 0, 0, true},  // fits the row's width, but would end at 33
                                 {10, 8, 1, 10, 0, false}, // the new page's row goes on
                             });
}

// Grey image of a 2 x 2 glyph: rows of 2 bytes padded to 4.
const std::vector<std::uint8_t> kGrey2x2 = {64, 32, 0, 0, 0, 16, 0, 0};

std::uint32_t alphaAt(const GlyphCell& cell, int x, int y)
{
    return cell.pixels[static_cast<std::size_t>(y * cell.width + x)] >> 24;
}

TEST(GlyphCell, ASpaceIsATransparentCellOfItsAdvanceAndTheCharacterHeight)
{
    GlyphMetrics space;
    space.cellIncX = 6;
    GlyphCell cell = composeGlyphCell(space, {}, GlyphFormat::Grey, 10, 12, 511, 511);
    EXPECT_EQ(cell.width, 6);
    EXPECT_EQ(cell.height, 12);
    ASSERT_EQ(cell.pixels.size(), 72u);
    for (std::uint32_t pixel : cell.pixels) {
        EXPECT_EQ(pixel, 0x00ffffffu);
    }
}

TEST(GlyphCell, GreyCoverageBecomesTheAlphaOfWhiteBelowTheAscent)
{
    GlyphMetrics metrics;
    metrics.blackBoxX = 2;
    metrics.blackBoxY = 2;
    metrics.originX = 1;
    metrics.originY = 7; // ascent 10: the ink starts 3 rows down
    metrics.cellIncX = 4;
    GlyphCell cell = composeGlyphCell(metrics, kGrey2x2, GlyphFormat::Grey, 10, 12, 511, 511);
    ASSERT_EQ(cell.width, 4);
    ASSERT_EQ(cell.height, 12);
    EXPECT_EQ(alphaAt(cell, 1, 3), 255u);
    EXPECT_EQ(alphaAt(cell, 2, 3), 127u); // 32 * 255 >> 6
    EXPECT_EQ(alphaAt(cell, 1, 4), 0u);
    EXPECT_EQ(alphaAt(cell, 2, 4), 63u);
    EXPECT_EQ(cell.pixels[static_cast<std::size_t>(3 * 4 + 1)], 0xffffffffu) << "white ink";
    int inked = 0;
    for (std::uint32_t pixel : cell.pixels) {
        inked += (pixel >> 24) != 0;
    }
    EXPECT_EQ(inked, 3);
}

// Ink left of the origin gets room in the cell, so it keeps its place left of
// the pen and the advance stays 4 right of the room; ink above the top is
// moved down into the cell.
TEST(GlyphCell, InkLeftOfTheOriginGetsRoomInkAboveTheTopMovesInside)
{
    struct Case {
        int originX, originY;
        int inkX, inkY; // where the first ink pixel lands
        int width, height, room;
    } cases[] = {
        {-2, 7, 0, 3, 6, 12, 2},  // a negative left bearing: room of 2
        {1, 14, 1, 0, 4, 12, 0},  // rising 4 rows above the ascent: starts at the top
        {-1, 13, 0, 0, 5, 12, 1}, // both
        {3, 1, 3, 9, 5, 12, 0},   // wider than the advance: the cell grows
        {0, -2, 0, 12, 4, 14, 0}, // below the cell: it grows downwards
    };
    for (const Case& c : cases) {
        GlyphMetrics metrics;
        metrics.blackBoxX = 2;
        metrics.blackBoxY = 2;
        metrics.originX = c.originX;
        metrics.originY = c.originY;
        metrics.cellIncX = 4;
        GlyphCell cell = composeGlyphCell(metrics, kGrey2x2, GlyphFormat::Grey, 10, 12, 511, 511);
        SCOPED_TRACE(testing::Message() << "origin " << c.originX << "," << c.originY);
        EXPECT_EQ(cell.width, c.width);
        EXPECT_EQ(cell.height, c.height);
        EXPECT_EQ(cell.room, c.room);
        ASSERT_EQ(cell.pixels.size(), static_cast<std::size_t>(cell.width * cell.height));
        EXPECT_EQ(alphaAt(cell, c.inkX, c.inkY), 255u);
        EXPECT_EQ(alphaAt(cell, c.inkX + 1, c.inkY + 1), 63u);
    }
    // A space keeps no room, whatever its metrics say of an origin.
    GlyphMetrics space;
    space.originX = -3;
    space.cellIncX = 5;
    EXPECT_EQ(composeGlyphCell(space, {}, GlyphFormat::Grey, 10, 12, 511, 511).room, 0);
}

TEST(GlyphCell, MonoBitsGiveFullOrNoCoverage)
{
    GlyphMetrics metrics;
    metrics.blackBoxX = 10; // two bytes a row, padded to 4
    metrics.blackBoxY = 1;
    metrics.originX = 0;
    metrics.originY = 1;
    metrics.cellIncX = 10;
    std::vector<std::uint8_t> bitmap = {0x81, 0x40, 0, 0};
    GlyphCell cell = composeGlyphCell(metrics, bitmap, GlyphFormat::Mono, 1, 1, 511, 511);
    ASSERT_EQ(cell.width, 10);
    std::vector<std::uint32_t> alphas;
    for (int x = 0; x < 10; ++x) {
        alphas.push_back(alphaAt(cell, x, 0));
    }
    EXPECT_EQ(alphas, (std::vector<std::uint32_t>{255, 0, 0, 0, 0, 0, 0, 255, 0, 255}));
}

TEST(GlyphCell, ACellNeverExceedsTheLargestSizeNorItsBitmap)
{
    GlyphMetrics metrics;
    metrics.blackBoxX = 40;
    metrics.blackBoxY = 40;
    metrics.originX = 0;
    metrics.originY = 40;
    metrics.cellIncX = 40;
    // A bitmap shorter than its metrics claim reads as no ink past its end.
    std::vector<std::uint8_t> bitmap(40 * 10, 64);
    GlyphCell cell = composeGlyphCell(metrics, bitmap, GlyphFormat::Grey, 40, 40, 31, 20);
    EXPECT_EQ(cell.width, 31);
    EXPECT_EQ(cell.height, 20);
    EXPECT_EQ(alphaAt(cell, 30, 9), 255u);
    EXPECT_EQ(alphaAt(cell, 0, 10), 0u);
}

TEST(BitmapGlyphSearch, FindsEveryCodeOfASortedTableAndNothingElse)
{
    using Glyph = Tarvik::Scene::Font::BitmapGlyph;
    EXPECT_EQ(Tarvik::Scene::findBitmapGlyph(nullptr, 0, 32), -1) << "an empty table finds nothing";
    for (int count = 1; count <= 9; ++count) {
        std::vector<Glyph> table;
        for (int i = 0; i < count; ++i) {
            table.push_back(Glyph{static_cast<std::uint16_t>(10 + 3 * i), 0, 0, 0, 8, 16, 0});
        }
        for (int code = 0; code < 10 + 3 * count + 2; ++code) {
            int expected = code >= 10 && (code - 10) % 3 == 0 && (code - 10) / 3 < count ? (code - 10) / 3 : -1;
            EXPECT_EQ(Tarvik::Scene::findBitmapGlyph(table.data(), count, code), expected)
                << count << " glyphs, code " << code;
        }
    }
}

} // namespace
