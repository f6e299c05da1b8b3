#pragma once

#include "interface/menu/MenuWindow.h"

#include <cstdint>

class PlayState;

// The party members as a list window: one member panel per filled party
// slot, top to bottom in slot order, each row's id the slot's index, so the
// id under the cursor names the member whatever the slots before it hold.
class PartyPanel : public MenuWindow {
public:
    static constexpr int32_t kRowSpacing = 64;

    PartyPanel() = default;

    // Resets the window and adds a row per member.
    void fill(const PlayState& playState);
};
