/*
 * Holds the shared row defaults, the text row and the party panel row; a row tests only its own
 * flag and the decide button, so the caller must ask isDecided() of the cursor's row alone.
 */
#include "interface/menu/Widget.h"

#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"

#include "foundation/configuration/Buttons.h"

namespace Widget {

Widget::Widget()
    : x(0), y(0), width(0), height(0), cursorOffsetX(0), cursorOffsetY(0), selectable(false), id(-1)
{
}

Text::Text() : mFont(0), mColor(Palette::kWhite) {}

void Text::setText(const char* text, uint32_t color, int32_t font)
{
    mText.assign(text);
    mColor = color;
    mFont = font;
    int32_t textWidth = 0;
    int32_t textHeight = 0;
    GuiText::measure(mText.text(), font, &textWidth, &textHeight);
    width = textWidth;
    // Leaves 2 units above and 2 below the text: a measured height of 20 gives a row of 24, and
    // draw() starts the text 2 below the row's top.
    height = textHeight + 4;
}

void Text::draw(int32_t originX, int32_t originY, bool)
{
    GuiText::print(mText.text(), mFont, mColor, originX + x, originY + y - 2);
}

bool Text::isDecided() const
{
    return selectable && Buttons::isTriggered(Buttons::kDecide);
}

// The panel is borrowed, so it must outlive the row.
Ghost::Ghost(const GhostPanel* member) : mMember(member)
{
    width = 192;
    height = 64;
    cursorOffsetY = -32;
}

void Ghost::draw(int32_t originX, int32_t originY, bool focused)
{
    mMember->drawPanel(originX + x, originY + y, false, focused);
}

bool Ghost::isDecided() const
{
    return selectable && Buttons::isTriggered(Buttons::kDecide);
}

} // namespace Widget
