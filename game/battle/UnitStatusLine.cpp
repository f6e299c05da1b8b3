// The command screen's status block of a unit, apart from its other
// displays: it alone draws the member's EP line.

#include "battle/Unit.h"
#include "interface/gui/Gui.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "member/Member.h"
#include "picture/manager/Manager.h"
#include "picture/manager/TextWriter.h"

namespace {

constexpr int32_t kLine = 20;

} // namespace

// Lower lines have a smaller y: the ratios start at y - 20 and the EP line sits at y - 60, inside
// the frame's height of 80.
void Unit::drawStatusLine(int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 96.0f, 80.0f, Palette::kWhite, false);
    Picture::TextWriter& text = Picture::Manager::instance()->textWriter();
    text.setFont(ScreenLayout::kFont);
    text.setColor(states.hasHarmful() ? Palette::kWarning : Palette::kText);
    text.setPosition(x, y);
    text.print(member->name().text());
    text.setColor(Palette::kLabel);
    text.print("HP");
    text.print("SP");
    text.setPosition(x + 32, y - kLine);
    text.setColor(isPinch() ? Palette::kWarning : Palette::kText);
    // The maximum is the member's own, not the unit's recomputed status.
    text.printRatio(hp, member->status.HP, 3);
    // The quarter is a whole number: of 50 SP it is 12, so 11 warns and 12 does not.
    text.setColor(sp < member->status.SP / 4 ? Palette::kWarning : Palette::kText);
    text.printRatio(sp, member->status.SP, 3);
    member->drawEP(x, y - 3 * kLine);
}
