#pragma once

#include "flow/play/Party.h"
#include "foundation/containers/AutoPtr.h"
#include "interface/gui/MenuCursor.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/menu/MenuWindow.h"
#include "interface/menu/YesNoWindow.h"
#include "menu/EquipmentSlotList.h"
#include "menu/ToolList.h"
#include "picture/container/Container.h"
#include "script/Script.h"

#include <cstdint>

class CampMenu;
class Member;
class PlayState;
class String;

// The camp menu's sub-screens. The camp menu makes one when its row is
// chosen, updates it once per frame and deletes it once update reports a
// non-zero value.
namespace Intermission {

class Phase {
public:
    virtual ~Phase() = default;
    // One frame; 0 keeps the screen open.
    virtual int32_t update(PlayState& playState) = 0;
};

// What the status screen shows of the member chosen: the unit status window
// over a unit made for the member outside any battle. The battle layer,
// which owns units, makes it; update is one frame and true once the player
// closes it.
class StatusWindow {
public:
    virtual ~StatusWindow() = default;
    virtual bool update() = 0;
};
using StatusWindowMaker = StatusWindow* (*)(Member& member);
void setStatusWindowMaker(StatusWindowMaker maker);

// A member's status. While no member is chosen it shows the camp's main
// screen with the party panel taking input; cancel there closes it, and
// closing the status window asks for a member again.
class Status : public Phase {
public:
    explicit Status(CampMenu& camp) : mCamp(camp) {}
    int32_t update(PlayState& playState) override;

    const Member* member() const { return mMember; }
    const StatusWindow* statusWindow() const { return mStatusWindow.get(); }

private:
    CampMenu& mCamp;
    Member* mMember = nullptr;
    AutoPtr<StatusWindow> mStatusWindow;
};

// A member's equipment, chosen like the status screen's member; cancel on
// the slot rows asks for a member again.
class Equip : public Phase {
public:
    static constexpr int32_t kLeft = ScreenLayout::kLeft;
    static constexpr int32_t kTop = ScreenLayout::kTop;

    explicit Equip(CampMenu& camp) : mCamp(camp) {}
    int32_t update(PlayState& playState) override;

    const Member* member() const { return mMember; }
    EquipmentSlotList& slots() { return mSlots; }

private:
    CampMenu& mCamp;
    Member* mMember = nullptr;
    EquipmentSlotList mSlots;
};

// The bag's items to use: an item with a script asks whether to use it and
// then runs its script ("src/data/tool/" + its "script" + ".txt") through
// the event runner; the screen closes once the script has ended. The script
// takes or spends the item itself.
class Tool : public Phase {
public:
    static constexpr const char* kScriptFolder = "src/data/tool/";

    explicit Tool(PlayState& playState);
    int32_t update(PlayState& playState) override;

    ToolList& list() { return mList; }
    const YesNoWindow* question() const { return mQuestion.get(); }
    const Script* script() const { return mScript.get(); }

private:
    ToolList mList;
    AutoPtr<YesNoWindow> mQuestion;
    AutoPtr<Script> mScript;
    // The tool asked about, whose script the answer "はい" runs.
    const Database::Tool* mAsked = nullptr;
};

// The play log, oldest line first, 16 lines in sight.
class Log : public Phase {
public:
    static constexpr int32_t kVisibleLines = 16;

    explicit Log(PlayState& playState);
    int32_t update(PlayState& playState) override;

    const MenuWindow& window() const { return mWindow; }

private:
    MenuWindow mWindow;
};

// Stores the in-memory save at once and tells so until x is pressed.
class QuickSave : public Phase {
public:
    explicit QuickSave(PlayState& playState);
    int32_t update(PlayState& playState) override;

    const MenuWindow& window() const { return mWindow; }

private:
    MenuWindow mWindow;
};

// The party's formation on the battle's 3 x 5 grid: a cursor over the
// cells, x picks the member on a cell and puts it on another (the one there
// takes its place), z drops it or leaves. Each cell is tinted by its place
// in the formation; the member under the cursor shows its face and what its
// cell gives.
class Formation : public Phase {
public:
    explicit Formation(PlayState& playState);
    ~Formation() override;
    int32_t update(PlayState& playState) override;
    // The grid, the members, and for a member under the cursor its face and
    // the text of its cell.
    void draw() const;
    // The text of the cell under the cursor, one line per part; empty on an
    // empty cell.
    void describe(String& text) const;

    int32_t cursorRow() const { return mCursorRow; }
    int32_t cursorColumn() const { return mCursorColumn; }
    const Party::Slot* picked() const { return mPicked; }

private:
    PlayState& mPlayState;
    int32_t mCursorRow = 0;
    int32_t mCursorColumn = 0;
    MenuCursor mCursor;
    Party::Slot* mPicked = nullptr;
    Picture::Container mPictures;
};

} // namespace Intermission
