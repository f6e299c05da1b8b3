#pragma once

#include "foundation/containers/AutoPtr.h"
#include "interface/menu/MenuWindow.h"
#include "menu/ToolList.h"

#include <cstdint>

class Member;
class PlayState;

// A member's six equipment slots, with the change of equipment: choosing a
// slot offers the bag's tools that fit it (and "はずす"); the chosen one
// goes into the slot and the old one back into the bag. The member's panel
// stands above the slot window and the defense box below the panel.
class EquipmentSlotList {
public:
    static constexpr int32_t kPanelToWindow = 120;

    // update's results.
    enum : int32_t { kOpen = 0, kCancelled = 2 };

    EquipmentSlotList() = default;
    EquipmentSlotList(const EquipmentSlotList&) = delete;
    EquipmentSlotList& operator=(const EquipmentSlotList&) = delete;

    // Rows for the member's slots; another member than the one shown puts
    // the cursor back on the first row. The play state may be null when the
    // list is only shown.
    void fill(PlayState* playState, Member& member);
    // The member's panel's top-left corner; the window hangs 120 below.
    void setPosition(int32_t x, int32_t y);
    // One frame. With input off only drawn (kOpen); else kCancelled once the
    // slot rows are cancelled.
    int32_t update(bool input);

    // The slot mask a tool must share to go into the slot.
    static int32_t slotMask(int32_t slot);

    const MenuWindow& window() const { return mWindow; }
    MenuWindow& window() { return mWindow; }
    // The candidates while a slot is being changed, else null.
    ToolList* candidates() const { return mCandidates.get(); }

private:
    void change();

    PlayState* mPlayState = nullptr;
    Member* mMember = nullptr;
    MenuWindow mWindow;
    AutoPtr<ToolList> mCandidates;
    int32_t mPanelX = 0;
    int32_t mPanelY = 0;
};
