/*
 * Runs the camp's main screen and hands each frame to whichever sub-screen is open. A decided
 * command row goes through open, which creates the matching object in one of three owning
 * pointers; update then forwards to that object until it reports that it is done, and resets the
 * pointer. The main screen is drawn by update only while all three are empty, and the menu itself
 * ends only by a cancel on the command rows.
 */
#include "menu/CampMenu.h"

#include "flow/OptionsMenu.h"
#include "flow/play/PlayState.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/save/SaveMenu.h"

namespace {

constexpr int32_t kPanelLeft = 0;
constexpr int32_t kMoneyTop = 0;
constexpr int32_t kRecordTop = -64;
constexpr int32_t kEnergyTop = -192;

} // namespace

CampMenu::CampMenu(PlayState& playState, bool saving, bool memorySaving) : mPlayState(playState)
{
    // The ids are what open switches on, not the row positions: kLog is 8 but stands in the fifth
    // row. Rows can therefore be moved or left out without touching the switch.
    mCommands.addItem("ステータス", kStatus, Palette::kText, ScreenLayout::kFont);
    mCommands.addItem("装備", kEquip, Palette::kText, ScreenLayout::kFont);
    mCommands.addItem("所持品", kTool, Palette::kText, ScreenLayout::kFont);
    mCommands.addItem("隊列", kFormation, Palette::kText, ScreenLayout::kFont);
    mCommands.addItem("履歴", kLog, Palette::kText, ScreenLayout::kFont);
    mCommands.addItem("設定", kOptions, Palette::kText, ScreenLayout::kFont);
    if (saving) {
        mCommands.addItem("セーブ", kSave, Palette::kText, ScreenLayout::kFont);
    }
    if (memorySaving) {
        mCommands.addItem("メモリセーブ", kMemorySave, Palette::kText, ScreenLayout::kFont);
    }
    mCommands.setTopLeft(kLeft, kTop);
    mPartyPanel.fill(playState);
    mPartyPanel.setTopLeft(kPanelLeft, kTop);
}

// Defined here because the header only forward-declares SaveMenu and OptionsMenu, and deleting
// them through their AutoPtr needs the full types included above.
CampMenu::~CampMenu() = default;

PlayModes::CampMenu* CampMenu::make(PlayState& playState, bool saving, bool memorySaving)
{
    // The caller receives a newly allocated menu and is responsible for deleting it.
    return new CampMenu(playState, saving, memorySaving);
}

// Draws the whole main screen and, when a member is to be chosen, also advances the party panel.
// It is public so that a sub-screen holding the menu can show it as its own backdrop.
int32_t CampMenu::drawMain(bool memberSelection)
{
    mCommands.draw(true, -1);
    mPlayState.drawMoney(kLeft, kMoneyTop);
    mPlayState.drawRecord(kLeft, kRecordTop);
    mPlayState.drawEnergy(kLeft, kEnergyTop);
    mPartyPanel.draw(memberSelection, -1);
    return memberSelection ? mPartyPanel.update() : MenuWindow::kDecided;
}

int32_t CampMenu::update()
{
    // An open sub-screen takes the whole frame. The return comes even when it has just closed, so
    // the press that ended it cannot also act on the command rows in the same update.
    if (mOptionsMenu.isSet()) {
        if (mOptionsMenu->update()) {
            mOptionsMenu.reset();
        }
        return 0;
    }
    if (mSaveMenu.isSet()) {
        if (mSaveMenu->update(&mPlayState) != SaveMenu::kOpen) {
            mSaveMenu.reset();
        }
        return 0;
    }
    if (mScreen.isSet()) {
        if (mScreen->update(mPlayState) != 0) {
            mScreen.reset();
        }
        return 0;
    }
    drawMain(false);
    switch (mCommands.update()) {
    case MenuWindow::kDecided:
        // The new sub-screen gets its first update on the next frame, apart from the press that
        // opened it.
        open(mCommands.cursorId());
        return 0;
    case MenuWindow::kCancelled:
        return 1;
    default:
        return 0;
    }
}

void CampMenu::open(int32_t command)
{
    switch (command) {
    case kStatus:
        // Status and Equip take the menu instead of the play state, which gives them access to
        // drawMain and the party panel.
        mScreen.reset(new Intermission::Status(*this));
        break;
    case kEquip:
        mScreen.reset(new Intermission::Equip(*this));
        break;
    case kTool:
        mScreen.reset(new Intermission::Tool(mPlayState));
        break;
    case kFormation:
        mScreen.reset(new Intermission::Formation(mPlayState));
        break;
    case kLog:
        mScreen.reset(new Intermission::Log(mPlayState));
        break;
    case kOptions:
        mOptionsMenu.reset(new OptionsMenu());
        break;
    case kSave:
        mSaveMenu.reset(new SaveMenu());
        break;
    case kMemorySave:
        mScreen.reset(new Intermission::QuickSave(mPlayState));
        break;
    default:
        break;
    }
}
