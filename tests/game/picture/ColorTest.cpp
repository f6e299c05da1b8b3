/*
 * Pins the arithmetic of a colour held as float channels, given in the order alpha, red, green,
 * blue. Construction, setAlpha(), sums and differences limit channels to 0 to 1, while products
 * and lerp() keep what they compute until toARGB() packs it.
 */
#include "picture/color/Color.h"

#include <gtest/gtest.h>

namespace {

void expectColor(const Color& color, float alpha, float red, float green, float blue)
{
    EXPECT_FLOAT_EQ(color.alpha(), alpha);
    EXPECT_FLOAT_EQ(color.rgb().x, red);
    EXPECT_FLOAT_EQ(color.rgb().y, green);
    EXPECT_FLOAT_EQ(color.rgb().z, blue);
}

TEST(ColorTest, PacksTruncatedChannelsAsArgb)
{
    EXPECT_EQ(Color().toARGB(), 0xFFFFFFFFu);
    // 0.5 x 255 = 127.5 truncates to 127.
    EXPECT_EQ(Color(0.5f, 1.0f, 0.0f, 0.0f).toARGB(), 0x7FFF0000u);
    // The unclamped results of lerp and *= are limited only when packed.
    Color over;
    // Red runs to 0 + 2 x 1 = 2 and packs as FF; green reaches exactly 0 + 2 x 0.5 = 1.
    over.lerp(2.0f, Color(1.0f, 0.0f, 0.0f, 0.0f), Color(1.0f, 1.0f, 0.5f, 0.0f));
    EXPECT_EQ(over.toARGB(), 0xFFFFFF00u);
    // A channel past any int still packs to its bound.
    Color far;
    // Alpha and green go far above 1 and red far below 0. The limit has to come before the
    // conversion to an integer, which C++ leaves undefined for a float out of range.
    far.lerp(1e30f, Color(0.0f, 1.0f, 0.0f, 0.0f), Color(1.0f, 0.0f, 1.0f, 0.0f));
    EXPECT_EQ(far.toARGB(), 0xFF00FF00u);

    const Color unpacked(0x80FF8000u);
    expectColor(unpacked, 128.0f / 255.0f, 1.0f, 128.0f / 255.0f, 0.0f);
    EXPECT_EQ(unpacked.toARGB(), 0x80FF8000u);
}

TEST(ColorTest, SetClampsEveryChannel)
{
    expectColor(Color(2.0f, -1.0f, 0.5f, 3.0f), 1.0f, 0.0f, 0.5f, 1.0f);
    Color color(0.5f, 0.2f, 0.4f, 0.6f);
    color.setAlpha(-3.0f);
    expectColor(color, 0.0f, 0.2f, 0.4f, 0.6f);
}

TEST(ColorTest, HueTableWrapsBothWays)
{
    const struct {
        float hue, red, green, blue;
    } cases[] = {
        {0, 1, 0, 0}, {60, 1, 1, 0}, {120, 0, 1, 0}, {180, 0, 1, 1}, {240, 0, 0, 1},
        {300, 1, 0, 1}, {-60, 1, 0, 1}, {420, 1, 1, 0}, {30, 1, 0.5f, 0}, {360, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hue);
        // Starts fully transparent, so the expected alpha of 1 shows that setHue() replaces alpha
        // as well. Hue -60 reads as 300 and 420 as 60.
        Color color(0.0f, 0.0f, 0.0f, 0.0f);
        color.setHue(c.hue);
        expectColor(color, 1.0f, c.red, c.green, c.blue);
    }
}

TEST(ColorTest, ArithmeticClampsSumsAndDifferencesButNotProductsOrBlends)
{
    Color white;
    white += Color();
    expectColor(white, 1, 1, 1, 1);

    Color difference(1.0f, 0.5f, 0.5f, 0.5f);
    // Red would be 0.5 - 1 = -0.5 and stops at 0.
    difference -= Color(0.5f, 1.0f, 0.25f, 0.0f);
    expectColor(difference, 0.5f, 0.0f, 0.25f, 0.5f);

    Color product(0.5f, 0.8f, 1.0f, 0.0f);
    product *= Color(0.5f, 0.5f, 0.25f, 1.0f);
    expectColor(product, 0.25f, 0.4f, 0.25f, 0.0f);

    const Color a(0.0f, 0.2f, 0.4f, 0.6f);
    const Color b(1.0f, 1.0f, 0.0f, 0.2f);
    Color blend;
    blend.lerp(0.0f, a, b);
    expectColor(blend, 0.0f, 0.2f, 0.4f, 0.6f);
    blend.lerp(1.0f, a, b);
    expectColor(blend, 1.0f, 1.0f, 0.0f, 0.2f);
    // Halfway, red is 0.2 + 0.5 x (1 - 0.2) = 0.6.
    blend.lerp(0.5f, a, b);
    expectColor(blend, 0.5f, 0.6f, 0.2f, 0.4f);

    Color larger = a;
    // Works channel by channel: alpha and red come from b, green and blue from a.
    larger.max(b);
    expectColor(larger, 1.0f, 1.0f, 0.4f, 0.6f);
}

} // namespace
