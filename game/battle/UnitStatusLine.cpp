// The command screen's status block of a unit, apart from its other
// displays: it alone draws the member's EP line.

#include "battle/Member.h"
#include "battle/Unit.h"
#include "interface/gui/Gui.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

namespace {

constexpr uint32_t kLabelColor = 0xffffff80u;
constexpr uint32_t kValueColor = 0xffc0c0c0u;
constexpr uint32_t kLowColor = 0xffff8080u;
constexpr uint32_t kFrameColor = 0xffffffffu;
constexpr int32_t kFont = 1;
constexpr int32_t kLine = 20;

} // namespace

void Unit::drawStatusLine(int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 96.0f, 80.0f, kFrameColor, false);
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setFont(kFont);
    text.setColor(states.hasHarmful() ? kLowColor : kValueColor);
    text.setPosition(x, y);
    text.print(member->name().text());
    text.setColor(kLabelColor);
    text.print("HP");
    text.print("SP");
    text.setPosition(x + 32, y - kLine);
    text.setColor(isPinch() ? kLowColor : kValueColor);
    text.printRatio(hp, member->status.HP, 3);
    text.setColor(sp < member->status.SP / 4 ? kLowColor : kValueColor);
    text.printRatio(sp, member->status.SP, 3);
    member->drawEP(x, y - 3 * kLine);
}
