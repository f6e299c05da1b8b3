#pragma once

#include "interface/menu/MenuWindow.h"

#include "database/Database.h"

#include <cstdint>

class Member;
class PlayState;

// A list window over the party's bag: the items to use in the camp, the
// candidates for one equipment slot, or the items to sell in a shop. A row's
// id is its bag entry's index (-1 for a row that names none), so the list is
// built again whenever the bag changes under it.
class ToolList : public MenuWindow {
public:
    enum Mode : int32_t { kUse = 0, kEquip = 1, kSell = 2 };
    static constexpr int32_t kVisibleRows = 15;

    ToolList() = default;

    // Rows anew for the mode. The equip mode offers "はずす" first and then
    // the entries whose slot mask shares a bit with the given one; with a
    // member, only what its shell may wear.
    void build(PlayState& playState, int32_t mode, const Member* member, int32_t slotMask);
    // The tool of the entry under the cursor; null for "はずす" or no row.
    const Database::Tool* selectedTool();
    // The window, then the selected tool's info box 32 right of it.
    void draw(bool showCursor);

private:
    PlayState* mPlayState = nullptr;
};
