/*
 * Shows the pad bindings as menu rows and gives the row under the cursor the pad button being
 * held. Item id 0 leads back and id i + 1 stands for binding i, an offset that filling and
 * updating both rely on. Changes go only into the working configuration passed in, so keeping them
 * is up to the caller.
 */
#include "flow/KeyLayoutWindow.h"

#include "foundation/configuration/Buttons.h"
#include "foundation/configuration/Configuration.h"
#include "foundation/text/String.h"
#include "interface/gui/Palette.h"

namespace {

constexpr int32_t kRowFont = 2;

} // namespace

KeyLayoutWindow::KeyLayoutWindow(Configuration& working)
{
    setTopLeft(-320, 240);
    fill(working);
}

void KeyLayoutWindow::fill(const Configuration& working)
{
    clear();
    addItem("戻る", 0, Palette::kText, kRowFont);
    String key(16);
    String row(64);
    for (int32_t i = 0; i < Configuration::kBindingCount; ++i) {
        const KeyBinding& binding = *working.binding(i);
        Buttons::keyName(key, binding.button());
        row.setInt(binding.joystick());
        row.append("  ");
        row.append(key.text());
        addItem(row.text(), i + 1, Palette::kText, kRowFont);
    }
}

bool KeyLayoutWindow::update(Configuration& working)
{
    // Only a pad press is meant for binding: the keyboard's decide and
    // cancel keep working on every row, so the window can always be left.
    const int32_t padButton = Buttons::firstJoystickButton();
    // Must precede the menu's update, which would otherwise see the same press.
    if (padButton >= 0 && cursorId() > 0) {
        Buttons::clearActionButtons();
    }
    draw(true, -1);
    const int32_t result = MenuWindow::update();
    if (result == kCancelled || (result == kDecided && cursorId() == 0)) {
        return true;
    }
    // With the cursor on id 3 this sets binding 2, then rebuilds the rows to match.
    if (padButton >= 0 && cursorId() > 0) {
        working.binding(cursorId() - 1)->setJoystick(padButton);
        fill(working);
    }
    return false;
}
