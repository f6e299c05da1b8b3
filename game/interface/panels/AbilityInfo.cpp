// The ability's info box, which an ability list shows under itself.

#include "foundation/database/Ability.h"
#include "foundation/text/String.h"
#include "interface/gui/Gui.h"
#include "interface/gui/GuiText.h"

namespace {

constexpr uint32_t kUsableColour = 0xffc0c0c0u;
constexpr uint32_t kFrameColour = 0xffffffffu;

} // namespace

// The numbers stand in a row 14 units away from the help text, in fixed columns: recoil keeps its
// place at x + 72 even when charge is 0 and its column stays blank.
void Database::Ability::drawInfo(int32_t x, int32_t y) const
{
    Gui::drawFrame(float(x), float(y), 256.0f, 26.0f, kFrameColour, false);
    GuiText::print(help.text(), 0, kUsableColour, x, y);
    // Shared by both numbers; 16 is enough for a 32-bit value, which takes at most 11 characters
    // with its sign.
    String number(16);
    if (charge != 0) {
        GuiText::print("溜め", 0, kUsableColour, x, y - 14);
        number.setInt(charge);
        GuiText::print(number.text(), 0, kUsableColour, x + 48, y - 14);
    }
    if (recoil != 0) {
        GuiText::print("反動", 0, kUsableColour, x + 72, y - 14);
        number.setInt(recoil);
        GuiText::print(number.text(), 0, kUsableColour, x + 120, y - 14);
    }
}
