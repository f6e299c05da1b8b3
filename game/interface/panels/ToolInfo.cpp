// The tool info box that the item lists, the shop and the status window show
// beside the selected item.

#include "foundation/database/Tool.h"

#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"

namespace {

constexpr uint32_t kTextColour = 0xffc0c0c0u;
constexpr uint32_t kLabelColour = 0xffffff80u;
constexpr uint32_t kFrameColour = 0xffffffffu;

void printNumber(int32_t value, uint32_t colour, int32_t x, int32_t y)
{
    String text(16);
    text.setInt(value);
    GuiText::print(text.text(), 1, colour, x, y);
}

} // namespace

// The name and help text are drawn for every tool, the values only for one with slot bits. The
// columns are fixed, so defence stays at x + 96 when no attack is shown.
void Database::Tool::drawInfo(int32_t x, int32_t y) const
{
    Gui::drawFrame(static_cast<float>(x), static_cast<float>(y), 256.f, 60.f, kFrameColour, false);
    GuiText::print(name.text(), 1, kTextColour, x, y);
    GuiText::print(help.text(), 0, kTextColour, x, y - 24);
    // Only the weapon bit is tested, so a tool that fits other slots as well still shows its
    // attack.
    if (slotBits & kWeapon) {
        GuiText::print("攻撃", 1, kLabelColour, x, y - 40);
        printNumber(attackValue(), kTextColour, x + 48, y - 40);
    }
    // Any slot bit is enough, so a weapon shows both values.
    if (slotBits != 0) {
        GuiText::print("防御", 1, kLabelColour, x + 96, y - 40);
        printNumber(defenseValue, kTextColour, x + 144, y - 40);
    }
}
