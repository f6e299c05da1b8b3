/*
 * Passes measuring and printing on to the picture manager's text writer, so the manager must exist
 * before any call.
 */
#include "interface/gui/GuiText.h"

#include "picture/manager/Manager.h"

namespace GuiText {

void measure(const char* text, int32_t font, int32_t* width, int32_t* height)
{
    Picture::Manager::instance()->textWriter().measure(text, font, nullptr, nullptr, width, height);
}

int32_t fontSize(int32_t font)
{
    return Picture::Manager::instance()->textWriter().fontSize(font);
}

int32_t print(const char* text, int32_t font, uint32_t color, int32_t x, int32_t y)
{
    Picture::TextWriter& writer = Picture::Manager::instance()->textWriter();
    // The writer is shared, so font, colour and position are all set before each print.
    writer.setFont(font);
    writer.setColor(color);
    writer.setPosition(x, y);
    writer.print(text);
    return writer.penY();
}

} // namespace GuiText
