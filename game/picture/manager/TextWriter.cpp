/*
 * Turns text printed at a pen on the virtual screen into pixel-placed strings in one renderer,
 * which holds them until the manager draws its layers. Pen, colour and current font persist
 * between calls, and a print moves the pen down, so successive prints stack as lines. Printing has
 * no effect until a font is selected. Fonts can be rebuilt when options change without losing the
 * selection.
 */
#include "picture/manager/TextWriter.h"

#include "foundation/configuration/Configuration.h"
#include "foundation/text/String.h"
#include "picture/manager/Manager.h"

#include "Tarvik/Base/Assert.h"

namespace Picture {

namespace {

constexpr const char* kFaceName = "ＭＳ ゴシック";
constexpr int32_t kGlyphPageSize = 512;
// Smaller fonts stay crisp: grey edges only blur them.
constexpr int32_t kSmallestAntialiasedSize = 15;
constexpr float kTextDepth = 0.9765625f;
constexpr uint32_t kRatioSlashColor = 0xFFFFFF80u;

} // namespace

TextWriter::TextWriter(const Manager& owner, int32_t screenHeight)
    : mOwner(owner), mScreenHeight(screenHeight), mCurrentFont(-1), mColor(0xFFFFFFFFu), mPenX(0), mPenY(0)
{
    *mFontSizes.element(0) = 14;
    *mFontSizes.element(1) = 20;
    *mFontSizes.element(2) = 26;
    // -1 equals neither 0 nor 1, so the createFonts call below makes all three fonts.
    for (int32_t i = 0; i < kFontCount; ++i) {
        *mFontsSmooth.element(i) = -1;
    }
    mRenderer = Tarvik::Scene::StringRenderer::create(4096, 1024);
    createFonts();
}

void TextWriter::createFonts()
{
    const bool antialias = Configuration::instance().textAntialias.value() != 0;
    for (int32_t i = 0; i < kFontCount; ++i) {
        // A 480-line screen gives 11, 16 and 20 pixels, fractions dropped; the first falls under
        // the antialiasing limit.
        const int32_t pixels = mScreenHeight * *mFontSizes.element(i) / 600;
        const int32_t smooth = antialias && pixels >= kSmallestAntialiasedSize ? 1 : 0;
        // Each font costs a face and a glyph page: one the option leaves as
        // it is stays, glyphs and all.
        if (*mFontsSmooth.element(i) == smooth) {
            continue;
        }
        Tarvik::Scene::Font& font = *mFonts.element(i);
        font.release();
        font = Tarvik::Scene::Font::create(kFaceName, pixels, false, false, false, smooth != 0, kGlyphPageSize,
                                           kGlyphPageSize);
        *mFontsSmooth.element(i) = smooth;
    }
    // The renderer holds its own reference to the font it was given; text
    // printed after the options change must take the new one.
    if (mCurrentFont >= 0) {
        mRenderer.setFont(*mFonts.element(mCurrentFont));
    }
}

void TextWriter::setFont(int32_t index)
{
    ASSERT(index >= 0 && index < kFontCount && "TextWriter::setFont : font index out of range");
    // Choosing the same index again does nothing here, which is why createFonts hands a rebuilt
    // font to the renderer itself.
    if (index != mCurrentFont) {
        mCurrentFont = index;
        mRenderer.setFont(*mFonts.element(index));
    }
}

void TextWriter::print(const char* text)
{
    // Before a font is chosen there is nothing to draw with and no line
    // height: the pen stays.
    if (mCurrentFont < 0) {
        return;
    }
    if (!mOwner.isSkipping() && text && mOwner.fadeLevel() < kFadeHidingText) {
        // The origin moves from the centre to the top left and y flips: at 640 x 480, pen (0, 0)
        // becomes pixel (320, 240).
        const int32_t x = (mPenX + 400) * mOwner.width() / 800;
        const int32_t y = (300 - mPenY) * mOwner.height() / 600;
        mRenderer.add(x, y, text, mColor, false, kTextDepth);
    }
    mPenY -= currentSize();
}

void TextWriter::printNumber(int32_t value, int32_t width, bool zeroFill)
{
    String number(32);
    number.formatIntInColumn(value, width, zeroFill);
    print(number.text());
}

// Columns assume characters half a font size wide. With width 3, font 1 and the pen at x = 0, the
// slash lands at 30 and the maximum at 40. The value goes last, so the pen ends at the starting x,
// one line down.
void TextWriter::printRatio(int32_t value, int32_t maximum, int32_t width)
{
    const int32_t x = mPenX;
    const int32_t y = mPenY;
    const int32_t half = currentSize() / 2;
    const uint32_t saved = mColor;
    mColor = kRatioSlashColor;
    setPosition(x + width * half, y);
    print("/");
    mColor = saved;
    setPosition(x + half * (width + 1), y);
    printNumber(maximum);
    setPosition(x, y);
    printNumber(value, width, false);
}

int32_t TextWriter::fontSize(int32_t index) const
{
    if (index < 0 || index >= kFontCount) {
        return 0;
    }
    return *mFontSizes.element(index);
}

void TextWriter::measure(const char* text, int32_t fontIndex, int32_t* lines, int32_t* longest, int32_t* width,
                         int32_t* height) const
{
    int32_t lineCount = 0;
    int32_t longestLine = 0;
    measureFields(&lineCount, &longestLine, text, '\n');
    if (lines) {
        *lines = lineCount;
    }
    if (longest) {
        *longest = longestLine;
    }
    extent(lineCount, longestLine, fontIndex, width, height);
}

void TextWriter::extent(int32_t lines, int32_t longest, int32_t fontIndex, int32_t* width, int32_t* height) const
{
    // Two lines, the longest of 10 bytes, take 100 x 40 in font 1; an unknown font gives 0 x 0.
    const int32_t size = fontSize(fontIndex);
    if (width) {
        *width = longest * (size / 2);
    }
    if (height) {
        *height = lines * size;
    }
}

} // namespace Picture
