/*
 * Checks text from the writer's calls down to the requests queued in the string renderer and, at
 * the end, the draw calls they become. Positions and font sizes are given in a virtual 800 x 600
 * space, and the tests compare them with pixels on screens of several sizes. The pen, the colour
 * and the selected font are state that carries over from one print to the next, so the order of
 * calls matters. Fonts depend on the screen height and on the antialiasing option, and are tested
 * by reading glyph pixels back.
 */
#include "RecordingManager.h"

#include "StringRendererImpl.h"

#include "foundation/configuration/Configuration.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using Picture::Manager;
using Picture::TextWriter;

// A picture manager of the given size over the recording device, the fade
// already cleared so that text shows.
class TextLayer : public RecordingManager {
protected:
    void SetUp() override { RecordingManager::SetUp(); }
    void TearDown() override
    {
        Manager::destroy();
        // The configuration is shared by the whole process, so a test that switched antialiasing
        // off must not leave it off for the next one.
        Configuration::instance().textAntialias.setValue(1);
        RecordingManager::TearDown();
    }

    void start(int32_t width = 800, int32_t height = 600)
    {
        // The graphics manager comes first, since the picture manager makes its fonts on it. The
        // recorded calls are cleared last, so that a test sees only its own.
        Tarvik::Graphics::Manager::create(nullptr, width, height, false, true, false);
        manager = Manager::create(width, height);
        ASSERT_NE(manager, nullptr);
        manager->setFade(0);
        sRecorder->clearCalls();
    }

    TextWriter& text() { return manager->textWriter(); }

    const std::vector<Tarvik::Scene::TextRequest>& queued()
    {
        // This is the renderer's own list, not a copy: it grows with each print and is empty again
        // after drawing.
        return text().renderer().impl()->mRequests;
    }

    // The queued request's top-left pixel.
    static std::pair<int, int> at(const Tarvik::Scene::TextRequest& request)
    {
        return {static_cast<int>(request.position.x), static_cast<int>(request.position.y)};
    }

    // Whether a rasterised glyph of the font has grey edges.
    static bool antialiased(const Tarvik::Scene::Font& font)
    {
        Tarvik::Graphics::Texture texture;
        Tarvik::Math::Vector2 topLeft;
        Tarvik::Math::Vector2 bottomRight;
        // The glyph's corners come back as fractions of the texture. Multiplying by the texture
        // size gives pixels, and rounding is needed because a float product may land just below
        // the whole number.
        EXPECT_TRUE(font.getChar(&texture, &topLeft, &bottomRight, 'W'));
        const float w = static_cast<float>(texture.width());
        const float h = static_cast<float>(texture.height());
        const int x = static_cast<int>(std::lround(topLeft.x * w));
        const int y = static_cast<int>(std::lround(topLeft.y * h));
        const int width = static_cast<int>(std::lround(bottomRight.x * w)) - x;
        const int height = static_cast<int>(std::lround(bottomRight.y * h)) - y;
        unsigned* pixels = nullptr;
        int pitch = 0;
        // Only the glyph's rectangle is locked, so row 0 and column 0 are its top-left pixel and
        // neighbouring glyphs are not read.
        texture.lock(&pixels, &pitch, x, y, width, height);
        int grey = 0;
        int ink = 0;
        for (int row = 0; row < height; ++row) {
            // The pitch is in bytes, so the row offset is added to a char pointer before going
            // back to pixels.
            const auto* line = reinterpret_cast<const unsigned*>(reinterpret_cast<const char*>(pixels) + row * pitch);
            for (int column = 0; column < width; ++column) {
                const unsigned alpha = line[column] >> 24;
                // Alpha sits in the top byte. A hard-edged glyph has only 0 and 255, so one value
                // in between is enough to call it antialiased.
                grey += alpha != 0 && alpha != 255;
                ink += alpha != 0;
            }
        }
        texture.unlock(&pixels);
        // Without this check a blank glyph would pass as one that is not antialiased.
        EXPECT_GT(ink, 8) << "the glyph has ink";
        return grey > 0;
    }

    Manager* manager = nullptr;
};

TEST_F(TextLayer, PrintQueuesAtThePenOnTheRealScreenAndMovesOneLineDown)
{
    struct Case {
        int32_t width, height, penX, penY;
        int x, y;
    };
    // Virtual 800 x 600 from the centre, y up, to pixels from the top left,
    // y down, in integer arithmetic.
    const Case cases[] = {
        {800, 600, -400, 300, 0, 0},
        {800, 600, 100, -50, 500, 350},
        {640, 480, -399, 299, 0, 0},
        {640, 480, 0, 0, 320, 240},
        {1024, 768, 399, -299, 1022, 766},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        start(c.width, c.height);
        text().setFont(1);
        text().setColor(0x80FF0000u);
        text().setPosition(c.penX, c.penY);
        text().print("HP");
        ASSERT_EQ(queued().size(), 1u);
        const Tarvik::Scene::TextRequest& request = queued()[0];
        EXPECT_EQ(at(request), std::make_pair(c.x, c.y));
        EXPECT_EQ(request.text, "HP");
        EXPECT_EQ(request.color, 0x80FF0000u);
        EXPECT_FALSE(request.wrap);
        EXPECT_FLOAT_EQ(request.depth, 0.9765625f);
        EXPECT_TRUE(request.font == text().font(1));
        EXPECT_EQ(text().penX(), c.penX);
        // The pen moves in virtual units, so the step is 20 on each screen size, even where the
        // font itself is smaller or larger in pixels.
        EXPECT_EQ(text().penY(), c.penY - 20) << "one line of font 1";
        // Both managers are destroyed, the picture manager first, because start creates them again
        // for the next size.
        Manager::destroy();
        Tarvik::Graphics::Manager::destroy();
    }
}

TEST_F(TextLayer, HiddenTextStillMovesThePen)
{
    start();
    struct Case {
        const char* name;
        int32_t fade;
        bool skipping;
        const char* text;
        bool shown;
    };
    // Text shows up to a fade of 127 and is dropped from 128. Null text queues nothing either, yet
    // it takes up a line like the others.
    const Case cases[] = {
        {"clear", 0, false, "a", true},
        {"fade just under half", 127, false, "a", true},
        {"fade at half", 128, false, "a", false},
        {"black", 255, false, "a", false},
        {"skipped sub-step", 0, true, "a", false},
        {"null text", 0, false, nullptr, false},
    };
    text().setFont(2);
    text().setPosition(10, 100);
    int32_t y = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        manager->setFade(c.fade);
        manager->setSkipping(c.skipping);
        // Nothing draws the queue here, so it keeps growing and only the difference counts. The
        // pen likewise carries on from case to case, 26 lower each time.
        const std::size_t before = queued().size();
        text().print(c.text);
        EXPECT_EQ(queued().size(), before + (c.shown ? 1 : 0));
        y -= 26;
        EXPECT_EQ(text().penY(), y);
        EXPECT_EQ(text().penX(), 10);
    }
}

TEST_F(TextLayer, WithoutASelectedFontNothingIsQueuedAndThePenStays)
{
    start();
    // No setFont comes before the print, and a fresh writer has no font selected. Unlike hidden
    // text, this leaves the pen where it was.
    text().setPosition(5, 6);
    text().print("x");
    EXPECT_TRUE(queued().empty());
    EXPECT_EQ(text().penY(), 6);
}

TEST_F(TextLayer, FontsFollowTheScreenHeightAndAntialiasFromFifteenPixels)
{
    struct Case {
        int32_t height;
        int32_t antialiasOption;
        int sizes[3];
        bool antialiased[3];
    };
    const int32_t kSizes[] = {14, 20, 26};
    // At 480 lines the sizes scale by 480 / 600 and round down: 14 becomes 11, 20 becomes 16 and
    // 26 becomes 20. Antialiasing goes by the scaled size, so 11 and 14 stay hard-edged while 16
    // is smoothed.
    const Case cases[] = {
        {600, 1, {14, 20, 26}, {false, true, true}},
        {480, 1, {11, 16, 20}, {false, true, true}},
        {600, 0, {14, 20, 26}, {false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.height) + " lines, option " + std::to_string(c.antialiasOption));
        // The option is set before start because the fonts are made with the manager.
        Configuration::instance().textAntialias.setValue(c.antialiasOption);
        start(c.height * 4 / 3, c.height);
        for (int32_t i = 0; i < TextWriter::kFontCount; ++i) {
            EXPECT_EQ(text().font(i).charHeight(), c.sizes[i]) << i;
            EXPECT_EQ(antialiased(text().font(i)), c.antialiased[i]) << i;
            EXPECT_EQ(text().fontSize(i), kSizes[i]) << "sizes stay in 600-line units";
        }
        Manager::destroy();
        Tarvik::Graphics::Manager::destroy();
    }
}

TEST_F(TextLayer, ApplyingTheConfigurationRecreatesTheFontsForTheOption)
{
    start();
    text().setFont(2);
    ASSERT_TRUE(antialiased(text().font(2)));
    // A copy of the font is kept so that it can be compared after apply: equality shows that the
    // font was not made again.
    const Tarvik::Scene::Font small = text().font(0);
    Configuration::instance().textAntialias.setValue(0);
    Configuration::instance().apply();
    EXPECT_FALSE(antialiased(text().font(2)));
    EXPECT_TRUE(text().font(0) == small) << "the small font is never antialiased, so it stays";
    const Tarvik::Scene::Font unchanged = text().font(2);
    Configuration::instance().apply();
    EXPECT_TRUE(text().font(2) == unchanged) << "an option left as it was keeps the font made for it";
    // The selected font is the new one at once, without choosing it again.
    text().print("a");
    ASSERT_EQ(queued().size(), 1u);
    EXPECT_TRUE(queued()[0].font == text().font(2));

    // Once the manager is gone, applying reaches no fonts.
    Manager::destroy();
    manager = nullptr;
    Configuration::instance().apply();
}

TEST_F(TextLayer, RatioPlacesValueSlashAndMaximumOnOneLine)
{
    start();
    text().setFont(1); // 20 units, each character 10 wide
    text().setColor(0xFF00FF00u);
    text().setPosition(-100, 50);
    // The width of 3 pads the value with spaces and fixes where the slash goes: 300 + 3 x 10 =
    // 330, with the maximum at 340. The queue order differs from the reading order: slash,
    // maximum, then value.
    text().printRatio(7, 120, 3);
    ASSERT_EQ(queued().size(), 3u);
    // x = -100 + 400, y = 300 - 50: the value, the slash after width
    // characters, the maximum after one more.
    EXPECT_EQ(queued()[0].text, "/");
    EXPECT_EQ(at(queued()[0]), std::make_pair(330, 250));
    EXPECT_EQ(queued()[0].color, 0xFFFFFF80u) << "the slash is dimmed";
    EXPECT_EQ(queued()[1].text, "120");
    EXPECT_EQ(at(queued()[1]), std::make_pair(340, 250));
    EXPECT_EQ(queued()[1].color, 0xFF00FF00u);
    EXPECT_EQ(queued()[2].text, "  7");
    EXPECT_EQ(at(queued()[2]), std::make_pair(300, 250));
    EXPECT_EQ(queued()[2].color, 0xFF00FF00u);
    // The slash has its own colour, and the writer's colour is back afterwards. The three pieces
    // together move the pen down by one line, from 50 to 30.
    EXPECT_EQ(text().color(), 0xFF00FF00u);
    EXPECT_EQ(text().penX(), -100);
    EXPECT_EQ(text().penY(), 30);

    // These requests follow the three above in the same queue, hence the indices from 3 on. The
    // flag pads with zeros, and without a width the number is written as it is.
    text().printNumber(42, 5, true);
    EXPECT_EQ(queued()[3].text, "00042");
    text().printNumber(-3);
    EXPECT_EQ(queued()[4].text, "-3");
    text().printNumber(123456, 5, false);
    EXPECT_EQ(queued()[5].text, "123456") << "a longer number runs past its width";
}

TEST_F(TextLayer, MeasureCountsLinesAndBytesHalfAFontSizeWide)
{
    start();
    struct Case {
        const char* text;
        int32_t font;
        int32_t lines, longest, width, height;
    };
    // Width is the longest line times half the font size, and height is lines times the size: for
    // the first case 4 x 13 = 52 and 2 x 26 = 52. An empty text still has one line, and a final
    // line break opens another. The two kana count as 4, two each.
    const Case cases[] = {
        {"ab\nabcd", 2, 2, 4, 52, 52},
        {"", 0, 1, 0, 0, 14},
        {"あい\nx\n", 1, 3, 4, 40, 60},
        {"xyz", 0, 1, 3, 21, 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int32_t lines = -1, longest = -1, width = -1, height = -1;
        text().measure(c.text, c.font, &lines, &longest, &width, &height);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(longest, c.longest);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(height, c.height);
    }
    int32_t width = 0;
    text().measure("abc", 1, nullptr, nullptr, &width);
    EXPECT_EQ(width, 30) << "outputs may be left out";
    int32_t height = 0;
    // This takes a line count and a line length directly, without a text: 4 lines of 20 give 80.
    text().extent(4, 9, 1, nullptr, &height);
    EXPECT_EQ(height, 80);
}

TEST_F(TextLayer, DrawLayersDrawsTheTextAtFullOpacityAndEmptiesIt)
{
    start();
    // A font has to be selected, or print would queue nothing and there would be nothing to draw.
    text().setFont(0);
    text().print("Tarvik");
    // The device is left at a quarter opacity on purpose, so that the check for 1 shows that
    // drawLayers sets the opacity itself.
    graphics.setTransparency(0.25f);
    graphics.beginDraw();
    manager->drawLayers();
    graphics.endDraw();
    EXPECT_FLOAT_EQ(Tarvik::Graphics::gManagerImpl->mDiffuseColor.w, 1.0f);
    EXPECT_TRUE(queued().empty());
    int draws = 0;
    for (const std::string& call : takeCalls()) {
        // rfind with position 0 tests for a prefix, so the arguments recorded after the call's
        // name do not matter.
        draws += call.rfind("DrawPrimitive", 0) == 0;
    }
    EXPECT_GT(draws, 0);
}

} // namespace
