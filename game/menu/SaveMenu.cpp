#include "menu/SaveMenu.h"

#include "foundation/save/SaveDocument.h"
#include "foundation/save/SaveFiles.h"
#include "foundation/save/SaveRows.h"
#include "foundation/save/SaveServices.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"

namespace {

constexpr int32_t kRowFont = 0;
constexpr int32_t kNoticeFont = 1;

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
}

void SaveMenu::showNotice(const char* text)
{
    mNotice.reset();
    mNotice.addLine(text, Palette::kText, kNoticeFont);
    mNotice.addItem("OK", 1, Palette::kText, kNoticeFont);
    mNotice.setCentre(0, 0);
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
