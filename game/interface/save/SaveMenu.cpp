#include "interface/save/SaveMenu.h"

#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveRows.h"
#include "foundation/save/SaveServices.h"
#include "interface/gui/GuiText.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"

#include <string>

namespace {

constexpr int32_t kRowFont = 0;
constexpr int32_t kNoticeFont = 1;
// A save's row: its slot, date and play time fill 34 columns, the loop's
// mark and the newest log entry follow (room for 16 two-byte characters,
// more than the story's longest entry). The list is that wide from the
// first, empty slots or not, so that a save never widens it under the
// player's eyes.
constexpr int32_t kFullRowColumns = 34 + 2 + 32;

class MenuRows : public SaveRowList {
public:
    explicit MenuRows(MenuWindow& window) : mWindow(window) {}
    void addRow(int32_t slot, const char* text) override { mWindow.addItem(text, slot, Palette::kText, kRowFont); }

private:
    MenuWindow& mWindow;
};

} // namespace

SaveMenu::SaveMenu() : mNoticeShown(false)
{
    setTopLeft(ScreenLayout::kLeft, ScreenLayout::kTop);
    refresh();
}

void SaveMenu::refresh()
{
    clear();
    MenuRows rows(*this);
    setCursorById(listSaveRows(rows));
    int32_t rowWidth = 0;
    int32_t rowHeight = 0;
    GuiText::measure(std::string(kFullRowColumns, '0').c_str(), kRowFont, &rowWidth, &rowHeight);
    growTo(rowWidth, height());
}

void SaveMenu::showNotice(const char* text)
{
    mNotice.reset();
    mNotice.addLine(text, Palette::kText, kNoticeFont);
    mNotice.addItem("OK", 1, Palette::kText, kNoticeFont);
    // Over the middle of the list, whose rows stay in sight around it.
    mNotice.setCentre(static_cast<float>(screenX(0.5f)), static_cast<float>(screenY(0.5f)));
    mNoticeShown = true;
}

int32_t SaveMenu::update(const PlayState* playState)
{
    if (mNoticeShown) {
        // The rows stay in sight behind the notice, without their cursor.
        draw(false, -1);
        mNotice.draw();
        if (mNotice.update() != kNothing) {
            mNoticeShown = false;
        }
        return kOpen;
    }
    draw(true, -1);
    const int32_t result = MenuWindow::update();
    if (result == kCancelled) {
        return kClosed;
    }
    if (result != kDecided) {
        return kOpen;
    }
    const int32_t slot = selectedSlot();
    if (!playState) {
        return saveFileExists(slot) ? kLoadChosen : kOpen;
    }
    SaveDocument save;
    save.build(*playState);
    const bool written = save.write(slot);
    refresh();
    // The stamp counts minutes, and of saves that tie the lowest slot counts
    // as the newest: the cursor is put back on the slot just written, or a
    // second save within the minute would go below an earlier one.
    setCursorById(slot);
    if (!written) {
        showNotice("セーブできませんでした。");
    }
    return kOpen;
}

PlayState* SaveMenu::loadSelected()
{
    SaveDocument save;
    PlayState* state = save.read(selectedSlot()) ? SaveServices::newPlayState(save.root()) : nullptr;
    if (!state) {
        showNotice("このファイルは読み込めません。");
    }
    return state;
}
