/*
 * Checks the way from a character code to the texture and coordinates that a font returns for it.
 * A font made from an OS face rasterises a code on its first request and answers later ones from
 * its cache, which shows in the count of texture locks; its cells fill one page after another. A
 * bitmap font looks codes up in the table it was made with. Coordinates are compared directly,
 * while readCell supplies the size, alpha and ink of a cell.
 */
#include "RecordingDeviceFixture.h"
#include "SceneTestSupport.h"

#include "Tarvik/Scene/Font.h"
#include "platform/font/Font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using SceneTest::codesOf;
using SceneTest::readCell;
using Tarvik::Scene::Font;

namespace {

class FontOnDevice : public RecordingDeviceFixture {
};

TEST_F(FontOnDevice, AnOsFontRasterisesEachCodeOnceIntoACellOfItsOwn)
{
    Font font = Font::create("ＭＳ ゴシック", 24, false, false, false, true, 512, 512);
    ASSERT_TRUE(font);
    EXPECT_EQ(font.charHeight(), 24);
    std::vector<int> codes = codesOf("ソルマリカ ver1.00");
    std::set<int> distinct(codes.begin(), codes.end());

    // Keeps what getChar writes through its pointers, so that the second pass can be compared with
    // the first.
    struct Answer {
        Tarvik::Graphics::Texture texture;
        Tarvik::Math::Vector2 topLeft, bottomRight;
    };
    auto ask = [&](int code) {
        Answer answer;
        EXPECT_TRUE(font.getChar(&answer.texture, &answer.topLeft, &answer.bottomRight, code)) << code;
        return answer;
    };
    // Just the difference in locks counts, not those made earlier. The text has 13 characters with
    // the 0 twice, so the pass below must cost 12 locks.
    std::size_t before = locks();
    std::vector<Answer> first;
    for (int code : codes) {
        first.push_back(ask(code));
    }
    EXPECT_EQ(locks() - before, distinct.size()) << "one rasterisation per distinct code";
    before = locks();
    for (std::size_t i = 0; i < codes.size(); ++i) {
        Answer again = ask(codes[i]);
        EXPECT_TRUE(again.texture == first[i].texture);
        EXPECT_EQ(again.topLeft.x, first[i].topLeft.x);
        EXPECT_EQ(again.topLeft.y, first[i].topLeft.y);
        EXPECT_EQ(again.bottomRight.x, first[i].bottomRight.x);
    }
    EXPECT_EQ(locks(), before) << "a cached code is not rasterised again";

    for (int code : distinct) {
        SceneTest::Cell cell = readCell(font, code);
        EXPECT_GE(cell.height, 24) << code;
        EXPECT_TRUE(cell.white) << code;
        if (code == ' ') {
            EXPECT_GT(cell.width, 0);
            EXPECT_EQ(cell.height, 24);
            EXPECT_EQ(cell.ink(), 0) << "a space is a transparent cell";
        } else {
            // A little ink is enough to tell a drawn glyph from an empty cell; the exact shape
            // depends on the face.
            EXPECT_GT(cell.ink(), 8) << "code " << std::hex << code;
        }
    }
    // Full-width characters take about the em, half-width ones about half of it.
    EXPECT_GT(readCell(font, codes[0]).width, readCell(font, 'v').width);
}

TEST_F(FontOnDevice, KanjiAndAMonoFontHaveInkAndPagesFillIntoNewOnes)
{
    // Cells of 24 pixels on pages of 64 x 64: two rows of two cells a page.
    Font font = Font::create("ＭＳ ゴシック", 24, false, false, false, false, 64, 64);
    std::vector<int> codes = codesOf("漢字の表示");
    // Pages are told apart by the address of their texture. Five codes at four cells a page need
    // two pages.
    std::set<Tarvik::Graphics::TextureImpl*> pages;
    for (int code : codes) {
        SceneTest::Cell cell = readCell(font, code);
        EXPECT_GT(cell.ink(), 8) << std::hex << code;
        for (std::uint8_t a : cell.alpha) {
            EXPECT_TRUE(a == 0 || a == 255) << "a mono font has no grey";
        }
        Tarvik::Graphics::Texture texture;
        Tarvik::Math::Vector2 topLeft, bottomRight;
        font.getChar(&texture, &topLeft, &bottomRight, code);
        // Coordinates are fractions of the page, so a value above 1 would mean a cell that runs
        // over its edge.
        EXPECT_LE(bottomRight.x, 1.f);
        EXPECT_LE(bottomRight.y, 1.f);
        pages.insert(texture.impl());
    }
    EXPECT_EQ(pages.size(), 2u);
}

// A slanted underscore starts left of its origin: the cell gives it room
// there, reports the room, and keeps the advance right of it; the first
// column holds ink. The metrics come from the face itself.
TEST_F(FontOnDevice, InkLeftOfTheOriginHasRoomInTheCell)
{
    const char face[] = "ＭＳ ゴシック";
    platform::FontRequest request;
    request.faceName = face;
    request.height = 16;
    request.italic = true;
    // The platform font is asked directly, with the same face, height and slant, so the expected
    // numbers below do not come from the code under test.
    std::unique_ptr<platform::Font> system = platform::Font::create(request);
    ASSERT_TRUE(system);
    platform::GlyphMetrics metrics;
    std::vector<std::uint8_t> bitmap;
    ASSERT_TRUE(system->glyph('_', platform::GlyphFormat::Grey, metrics, bitmap));
    // Without a negative origin there is no ink to make room for, and the rest of the test would
    // prove nothing.
    if (metrics.originX >= 0) {
        GTEST_SKIP() << "this face's slanted underscore starts at its origin";
    }

    Font font = Font::create(face, 16, false, true, false, true, 512, 512);
    Tarvik::Graphics::Texture texture;
    Tarvik::Math::Vector2 topLeft, bottomRight;
    // The expected room is at least 1 here, so a -1 that is still there afterwards means getChar
    // did not write it.
    int room = -1;
    ASSERT_TRUE(font.getChar(&texture, &topLeft, &bottomRight, '_', &room));
    EXPECT_EQ(room, -metrics.originX);
    SceneTest::Cell cell = readCell(font, '_');
    // Right of the room the cell holds the advance or the right end of the ink, whichever is
    // greater. With an origin of -2, a black box 12 wide and an advance of 8 that is max(8, 10) =
    // 10, and with the room the cell is 12 wide.
    EXPECT_EQ(cell.width - room, std::max(metrics.cellIncX, metrics.originX + metrics.blackBoxX)) << "the advance";
    int firstColumnInk = 0;
    for (int y = 0; y < cell.height; ++y) {
        // Alpha is stored row by row, so y * width is the first pixel of row y.
        firstColumnInk += cell.alpha[static_cast<std::size_t>(y * cell.width)];
    }
    EXPECT_GT(firstColumnInk, 0);
}

TEST_F(FontOnDevice, ABitmapFontFindsItsTableCodesOnly)
{
    std::vector<unsigned char> image = SceneTest::greyTga(16, 8, {{0, 0, 8, 8}, {8, 2, 8, 6}});
    Font font = SceneTest::bitmapFont(image, {{'A', 0, 0, 0, 8, 8, 0}, {'B', 8, 2, 0, 8, 6, 0}});
    EXPECT_EQ(font.charHeight(), 8) << "the tallest glyph";

    Tarvik::Graphics::Texture texture;
    Tarvik::Math::Vector2 topLeft, bottomRight;
    ASSERT_TRUE(font.getChar(&texture, &topLeft, &bottomRight, 'B'));
    // B lies at (8, 2) and is 8 wide and 6 high on an image of 16 by 8: 8 / 16 = 0.5 and 2 / 8 =
    // 0.25, with the far corner at 16 / 16 and 8 / 8.
    EXPECT_EQ(topLeft.x, 0.5f);
    EXPECT_EQ(topLeft.y, 0.25f);
    EXPECT_EQ(bottomRight.x, 1.f);
    EXPECT_EQ(bottomRight.y, 1.f);
    SceneTest::Cell cell = readCell(font, 'A');
    EXPECT_EQ(cell.ink(), 64);
    EXPECT_TRUE(cell.white);

    // Values that no lookup would give: a code missing from the table must return false and leave
    // the outputs as they were.
    Tarvik::Math::Vector2 untouched(-1.f, -1.f);
    Tarvik::Graphics::Texture none;
    EXPECT_FALSE(font.getChar(&none, &untouched, &untouched, 'C'));
    EXPECT_FALSE(none);
    EXPECT_EQ(untouched.x, -1.f);

    Font empty = SceneTest::bitmapFont(image, {});
    EXPECT_EQ(empty.charHeight(), 0);
    EXPECT_FALSE(empty.getChar(&none, &untouched, &untouched, 'A'));
}

} // namespace
