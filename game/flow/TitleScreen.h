#pragma once

#include "foundation/containers/AutoPtr.h"
#include "interface/menu/MenuWindow.h"
#include "picture/scene/SceneSet.h"

#include <cstdint>

class OptionsMenu;
class PlayState;
class SaveMenu;

// The first thing the player sees: the title scene with its music, and
// after a while (or on button 5) the menu: "開始" a new game, "MemoryLoad"
// the in-memory save, "ロード" a save slot, "設定" the options, "終了" the
// end of the game.
class TitleScreen : public MenuWindow {
public:
    // Row ids.
    enum : int32_t { kNewGame = 0, kLoad = 1, kMemoryLoad = 2, kOptions = 3, kExit = 4 };
    // Update results.
    enum : int32_t { kStay = 0, kStart = 1, kLeave = 2 };
    static constexpr const char* kScenePath = "src/picture/title/scene.txt";
    static constexpr const char* kMusic = "タイトル";
    // The menu shows by itself once the title has run this many frames.
    static constexpr int32_t kMenuDelay = 150;

    explicit TitleScreen(bool hasMemorySave);
    ~TitleScreen();

    // One frame: kStart when a game is to start (takePlayState gives it),
    // kLeave for the end of the game.
    int32_t update();
    // Right after update returned kStart: the game that was loaded from a
    // slot, a new game, or null for the in-memory save (which the sequence
    // holds).
    PlayState* takePlayState();
    // The in-memory save was refused: the menu is laid out again without
    // "MemoryLoad".
    void withdrawMemoryLoad();

    bool isActive() const { return mActive; }
    // The open options menu or save dialog, or null.
    OptionsMenu* optionsMenu() const { return mOptionsMenu.get(); }
    SaveMenu* saveMenu() const { return mSaveMenu.get(); }
    int32_t titleFrame() const { return mFrameCounter; }

private:
    void addRows(bool hasMemorySave);
    int32_t updateSaveMenu();

    AutoPtr<OptionsMenu> mOptionsMenu;
    AutoPtr<SaveMenu> mSaveMenu;
    SceneSet mSceneSet;
    int32_t mFrameCounter;
    bool mActive;
    // The frames that have drawn the menu.
    int32_t mMenuFrames = 0;
    // A game read from the chosen slot, owned until takePlayState hands it
    // over.
    PlayState* mLoaded;
};
