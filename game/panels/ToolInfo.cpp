// The tool info box that the item lists, the shop and the status window show
// beside the selected item.

#include "database/Tool.h"

#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"

namespace {


void printNumber(int32_t value, uint32_t color, int32_t x, int32_t y)
{
    String text(16);
    text.setInt(value);
    GuiText::print(text.text(), 1, color, x, y);
}

} // namespace

void Database::Tool::drawInfo(int32_t x, int32_t y) const
{
    Gui::drawFrame(static_cast<float>(x), static_cast<float>(y), 256.f, 60.f, Palette::kWhite, false);
    GuiText::print(name.text(), 1, Palette::kText, x, y);
    GuiText::print(help.text(), 0, Palette::kText, x, y - 24);
    if (slotBits & kWeapon) {
        GuiText::print("攻撃", 1, Palette::kLabel, x, y - 40);
        printNumber(attackValue(), Palette::kText, x + 48, y - 40);
    }
    if (slotBits != 0) {
        GuiText::print("防御", 1, Palette::kLabel, x + 96, y - 40);
        printNumber(defenseValue, Palette::kText, x + 144, y - 40);
    }
}
