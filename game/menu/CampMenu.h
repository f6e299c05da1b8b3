#pragma once

#include "flow/play/PlayModes.h"
#include "foundation/containers/AutoPtr.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/menu/MenuWindow.h"
#include "menu/Intermission.h"
#include "menu/PartyPanel.h"

#include <cstdint>

class OptionsMenu;
class PlayState;
class SaveMenu;

// The party's menu in the field: the command rows, the money, record and
// energy boxes and the party panel, and from them one sub-screen at a time
// (the camp screens, the options, the save dialog). The field opens it with
// the save rows its site allows and the play state runs it; the script
// command intermission opens it without them and runs it itself.
class CampMenu : public PlayModes::CampMenu {
public:
    // The command rows' ids.
    enum Command : int32_t {
        kStatus = 1,
        kEquip = 2,
        kTool = 3,
        kFormation = 4,
        kOptions = 5,
        kSave = 6,
        kMemorySave = 7,
        kLog = 8,
    };
    static constexpr int32_t kLeft = ScreenLayout::kLeft;
    static constexpr int32_t kTop = ScreenLayout::kTop;

    CampMenu(PlayState& playState, bool saving, bool memorySaving);
    ~CampMenu() override;
    CampMenu(const CampMenu&) = delete;
    CampMenu& operator=(const CampMenu&) = delete;

    // The field's maker of the menu.
    static PlayModes::CampMenu* make(PlayState& playState, bool saving, bool memorySaving);

    // One frame; 1 once the player left the menu by cancel, else 0.
    int32_t update() override;
    // The main screen. With member selection the party panel shows its
    // cursor and takes input, and the result is its update's (0 nothing,
    // 1 decided, 2 cancelled); without, 1.
    int32_t drawMain(bool memberSelection);

    PlayState& playState() const { return mPlayState; }
    const MenuWindow& commands() const { return mCommands; }
    PartyPanel& partyPanel() { return mPartyPanel; }
    Intermission::Phase* screen() const { return mScreen.get(); }
    SaveMenu* saveMenu() const { return mSaveMenu.get(); }
    OptionsMenu* optionsMenu() const { return mOptionsMenu.get(); }

private:
    void open(int32_t command);

    PlayState& mPlayState;
    MenuWindow mCommands;
    PartyPanel mPartyPanel;
    // Declared after the lists, so that an open sub-screen goes first.
    AutoPtr<SaveMenu> mSaveMenu;
    AutoPtr<OptionsMenu> mOptionsMenu;
    AutoPtr<Intermission::Phase> mScreen;
};
