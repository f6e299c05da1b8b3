#include "Scene/src/TextLayout.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

using Tarvik::Scene::LaidGlyph;
using Tarvik::Scene::TextRequest;

namespace {

// Glyphs of a font with a line height of 16: every byte code is 8 wide, a
// two-byte code 16 wide, and codes from 0xF0 on have no glyph. 'j' has ink
// 2 pixels left of its origin: its cell is 10 wide with 2 of room.
class FakeGlyphs : public Tarvik::Scene::GlyphSource {
public:
    float lineHeight() override { return 16.f; }
    bool find(int code, LaidGlyph* glyph) override
    {
        asked.push_back(code);
        if (code >= 0xf0 && code <= 0xff) {
            return false;
        }
        glyph->uvTopLeft.set(0.f, 0.f);
        glyph->uvBottomRight.set(0.5f, 0.5f);
        glyph->size.set(code > 0xff ? 16.f : 8.f, 16.f);
        if (code == 'j') {
            glyph->size.x = 10.f;
            glyph->room = 2.f;
        }
        return true;
    }
    std::vector<int> asked;
};

struct Laid {
    float x, y;
    bool operator==(const Laid& o) const { return x == o.x && y == o.y; }
};

std::ostream& operator<<(std::ostream& out, const Laid& laid)
{
    return out << "(" << laid.x << ", " << laid.y << ")";
}

class TextLayoutTest : public testing::Test {
protected:
    // Lays out one request in a viewport of 64 x 48 and gives the glyph positions.
    std::vector<Laid> layout(const char* text, bool wrap, float x = 0.f, float y = 0.f)
    {
        TextRequest request;
        request.position.set(x, y);
        request.text = text;
        request.wrap = wrap;
        request.color = 0xff336699u;
        request.depth = 2.f;
        count = Tarvik::Scene::layoutText(request, glyphs, 64.f, 48.f, laid.data(), 0,
                                          static_cast<int>(laid.size()), &overflow);
        std::vector<Laid> positions;
        for (int i = 0; i < count; ++i) {
            positions.push_back({laid[static_cast<std::size_t>(i)].position.x, laid[static_cast<std::size_t>(i)].position.y});
        }
        return positions;
    }

    FakeGlyphs glyphs;
    std::vector<LaidGlyph> laid = std::vector<LaidGlyph>(32);
    int count = 0;
    bool overflow = false;
};

TEST_F(TextLayoutTest, ALineFeedStartsTheNextLineAtTheRequestsX)
{
    EXPECT_EQ(layout("A\nB", false, 4.f, 2.f), (std::vector<Laid>{{4, 2}, {4, 18}}));
    EXPECT_EQ(laid[0].color, 0xff336699u);
    EXPECT_EQ(laid[0].position.z, 2.f);
    EXPECT_EQ(glyphs.asked, (std::vector<int>{'A', 'B'})) << "a line feed is no glyph";
    EXPECT_TRUE(layout("", false).empty());
}

TEST_F(TextLayoutTest, WithoutWrapAGlyphStartingOnTheRightEdgeIsTheLast)
{
    // 8 glyphs reach x = 64; the ninth starts exactly on the edge and is still
    // laid out; the tenth starts beyond it and ends the line, and the request.
    std::vector<Laid> positions = layout("abcdefghij\nk", false);
    ASSERT_EQ(positions.size(), 9u);
    EXPECT_EQ(positions[8], (Laid{64, 0}));
}

TEST_F(TextLayoutTest, WithWrapAGlyphCrossingTheRightEdgeStartsANewLine)
{
    // Two-byte glyphs are 16 wide: four fit exactly, the fifth wraps.
    std::vector<Laid> positions = layout("\x88\x9f\x88\x9f\x88\x9f\x88\x9f\x88\x9f", true, 0.f, 0.f);
    EXPECT_EQ(positions, (std::vector<Laid>{{0, 0}, {16, 0}, {32, 0}, {48, 0}, {0, 16}}));
    EXPECT_EQ(glyphs.asked.front(), 0x889f);
}

TEST_F(TextLayoutTest, ARequestStopsWhereItsPenFallsBelowTheBottom)
{
    // Lines at 32 and 48 are still inside (48 is not below 48); the next is not.
    EXPECT_EQ(layout("a\nb\nc\nd", false, 0.f, 16.f), (std::vector<Laid>{{0, 16}, {0, 32}, {0, 48}}));
}

TEST_F(TextLayoutTest, ALeadByteAtTheEndIsAOneByteCode)
{
    layout("a\x83", false);
    EXPECT_EQ(glyphs.asked, (std::vector<int>{'a', 0x83}));
    EXPECT_EQ(count, 2);
    // 0x5C after a lead byte is a trail byte, not a backslash.
    glyphs.asked.clear();
    layout("\x83\x5c\\", false);
    EXPECT_EQ(glyphs.asked, (std::vector<int>{0x835c, '\\'}));
}

TEST_F(TextLayoutTest, ACodeWithoutAGlyphIsABoxOfTheLineHeight)
{
    EXPECT_EQ(layout("a\xfdz", false), (std::vector<Laid>{{0, 0}, {8, 0}, {24, 0}}));
    EXPECT_FALSE(laid[1].texture);
    EXPECT_EQ(laid[1].size.x, 16.f);
    EXPECT_EQ(laid[1].size.y, 16.f);
}

// The room stands left of the pen and the pen advances by the rest, so the
// ink keeps its place and the text its spacing; wrapping looks at where the
// cell really ends.
TEST_F(TextLayoutTest, AGlyphsRoomStandsLeftOfThePen)
{
    EXPECT_EQ(layout("ajb", false, 4.f, 0.f), (std::vector<Laid>{{4, 0}, {10, 0}, {20, 0}}));
    EXPECT_EQ(laid[1].size.x, 10.f);
    // Seven glyphs reach 56; a 'j' from there ends at 64 and still fits.
    EXPECT_EQ(layout("abcdefgj", true).back(), (Laid{54, 0}));
    EXPECT_EQ(layout("abcdefgaj", true).back(), (Laid{-2, 16})) << "the room may stand left of the line";
}

TEST_F(TextLayoutTest, GlyphsBeyondTheCapacityAreDroppedNotWritten)
{
    laid.resize(3);
    EXPECT_EQ(layout("abcde", false).size(), 3u);
    EXPECT_TRUE(overflow);
    overflow = false;
    layout("ab", false);
    EXPECT_FALSE(overflow);
}

TEST(GlyphOrder, GreaterDepthComesFirst)
{
    std::vector<LaidGlyph> glyphs(4);
    float depths[] = {1.f, 5.f, -2.f, 5.f};
    for (int i = 0; i < 4; ++i) {
        glyphs[static_cast<std::size_t>(i)].position.set(static_cast<float>(i), 0.f, depths[i]);
    }
    std::vector<const LaidGlyph*> order;
    for (const LaidGlyph& glyph : glyphs) {
        order.push_back(&glyph);
    }
    Tarvik::Scene::orderGlyphs(order.data(), 4);
    EXPECT_EQ(order[0]->position.z, 5.f);
    EXPECT_EQ(order[1]->position.z, 5.f);
    EXPECT_EQ(order[2]->position.z, 1.f);
    EXPECT_EQ(order[3]->position.z, -2.f);
}

} // namespace
