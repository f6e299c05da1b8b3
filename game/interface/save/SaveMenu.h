#pragma once

#include "interface/menu/MenuWindow.h"

#include <cstdint>

class PlayState;

// The save and load dialog: one row per save slot (the row's id is the slot),
// the cursor on the newest save. The camp menu and the script command
// saveDialog open it to save, the title screen to load; its opener deletes
// it once it is closed.
class SaveMenu : public MenuWindow {
public:
    // update's results.
    enum : int32_t { kOpen = 0, kLoadChosen = 1, kClosed = 2 };

    // Placed with its top-left corner at (-320, 240), rows listed.
    SaveMenu();

    // Lists the slots again and puts the cursor on the newest save.
    void refresh();
    // Once per step. With a play state, a chosen slot is saved into and the
    // dialog stays open showing the new save, the cursor still on that slot;
    // without one (loading), a chosen slot that has a file gives kLoadChosen.
    // kClosed once cancelled. A save that could not be written, or a load
    // that failed, is told in a notice the player closes.
    int32_t update(const PlayState* playState);
    int32_t selectedSlot() { return cursorId(); }
    // A new play state from the selected slot's save, which the caller takes
    // over; null when the file does not read or names what the game lacks
    // (the dialog then stays open with a notice).
    PlayState* loadSelected();

    bool isNoticeShown() const { return mNoticeShown; }
    const MenuWindow& notice() const { return mNotice; }

private:
    void showNotice(const char* text);

    MenuWindow mNotice;
    bool mNoticeShown;
};
