#pragma once

#include "foundation/containers/FixedArray.h"

#include "Tarvik/Scene/Font.h"
#include "Tarvik/Scene/StringRenderer.h"

#include <cstdint>

namespace Picture {

class Manager;

// The picture manager's text layer: three fonts of the game's gothic face
// and one string renderer. Positions are virtual-screen units (800 x 600,
// origin at the centre, y up); font sizes are given for a 600-line screen
// and scaled to the real one. Text is queued during the frame and drawn by
// the manager's drawLayers.
class TextWriter {
public:
    static constexpr int32_t kFontCount = 3;
    // A fade level from which on, half black or darker, no text is drawn.
    static constexpr int32_t kFadeHidingText = 128;

    // For the owner's screen; the graphics manager must exist.
    TextWriter(const Manager& owner, int32_t screenHeight);
    TextWriter(const TextWriter&) = delete;
    TextWriter& operator=(const TextWriter&) = delete;

    // (Re)creates the three fonts for the screen height and the
    // textAntialias option; fonts under 15 pixels are never antialiased. A
    // font already made as the option asks is kept.
    void createFonts();

    // Font 0 .. 2 for the following prints.
    void setFont(int32_t index);
    void setColor(uint32_t argb) { mColor = argb; }
    void setPosition(int32_t x, int32_t y)
    {
        mPenX = x;
        mPenY = y;
    }
    int32_t penX() const { return mPenX; }
    int32_t penY() const { return mPenY; }
    uint32_t color() const { return mColor; }

    // Queues the text at the pen, then moves the pen one line down. Nothing
    // is queued while the manager skips drawing, while the fade is half
    // black or darker, or for a null text; the pen moves all the same.
    void print(const char* text);
    // The decimal text of the value in width characters (0: all its digits),
    // right-aligned and padded with '0' or spaces; a longer number is
    // printed whole, running past the width.
    void printNumber(int32_t value, int32_t width, bool zeroFill);
    void printNumber(int32_t value) { printNumber(value, 0, false); }
    // "value/maximum" on one line, the value right-aligned in width
    // characters and the slash dimmed; HP and SP displays use it.
    void printRatio(int32_t value, int32_t maximum, int32_t width);

    // In 600-line units; 0 for an index outside 0 .. 2.
    int32_t fontSize(int32_t index) const;
    // Lines and the longest line in bytes of a text with '\n' between lines,
    // and the size that takes in the font (each byte half a font size
    // wide). Any output may be null.
    void measure(const char* text, int32_t fontIndex, int32_t* lines, int32_t* longest, int32_t* width = nullptr,
                 int32_t* height = nullptr) const;
    void extent(int32_t lines, int32_t longest, int32_t fontIndex, int32_t* width, int32_t* height) const;

    // Draws and empties what was queued.
    void draw() { mRenderer.draw(); }

    const Tarvik::Scene::Font& font(int32_t index) const { return *mFonts.element(index); }
    const Tarvik::Scene::StringRenderer& renderer() const { return mRenderer; }

private:
    // The size of the selected font; 0 before any is selected.
    int32_t currentSize() const { return fontSize(mCurrentFont); }

    const Manager& mOwner;
    FixedArray<int32_t, kFontCount> mFontSizes;
    FixedArray<Tarvik::Scene::Font, kFontCount> mFonts;
    // 1 for a font made antialiased, 0 for one made without; -1 before any.
    FixedArray<int32_t, kFontCount> mFontsSmooth;
    Tarvik::Scene::StringRenderer mRenderer;
    int32_t mScreenHeight;
    int32_t mCurrentFont;
    uint32_t mColor;
    int32_t mPenX;
    int32_t mPenY;
};

} // namespace Picture
