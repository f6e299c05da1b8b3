// The ability's info box, which an ability list shows under itself.

#include "database/Ability.h"
#include "foundation/text/String.h"
#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"

// Charge and recoil share the row 14 units under the help text, each in a fixed column, so a zero
// value leaves its own column empty and does not move the other.
void Database::Ability::drawInfo(int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 256.0f, 26.0f, Palette::kWhite, false);
    GuiText::print(help.text(), 0, Palette::kText, x, y);
    // One buffer serves both numbers, each printed before the next is set.
    String number(16);
    if (charge != 0) {
        GuiText::print("溜め", 0, Palette::kText, x, y - 14);
        number.setInt(charge);
        GuiText::print(number.text(), 0, Palette::kText, x + 48, y - 14);
    }
    if (recoil != 0) {
        GuiText::print("反動", 0, Palette::kText, x + 72, y - 14);
        number.setInt(recoil);
        GuiText::print(number.text(), 0, Palette::kText, x + 120, y - 14);
    }
}
