#pragma once

#include "database/Database.h"

#include <cstdint>

class EncounterTable;
class PlayState;

namespace PlayModes {
class CampMenu;
}

// The player's side of the field: the logical buttons read once a frame,
// the cell step a direction button gives under the camera, and the two
// modes the field reaches through hooks (the encounter roll and the camp
// menu), which their own layers register.
namespace FieldPlayer {

// Frames of one step, and of one while button 6 is held (15 x 1.5).
constexpr int32_t kStepFrames = 15;
constexpr int32_t kSlowStepFrames = 22;
// Repeat period of the rotation and camp buttons.
constexpr int32_t kRepeatPeriod = 4;

// What the buttons ask for in one frame.
struct Input {
    // The most recently pressed direction button, 0 up .. 3 left; -1 none.
    int32_t direction = -1;
    // Button 6 held: the step is slower.
    bool slow = false;
    // Buttons 10 and 11 repeating: the camera turns one step.
    bool turnDown = false;
    bool turnUp = false;
    // Button 4 repeating: the camp menu.
    bool camp = false;

    static Input fromButtons();
};

// The cell step of a direction button (0..3) with the camera at `angle`
// steps of 30 degrees: the button's vector turned by the quadrant of
// 30 x angle + 89 degrees, so that up walks away from the camera.
void stepOf(int32_t button, int32_t angle, int32_t& dx, int32_t& dy);
int32_t stepFrames(bool slow);
// The camp menu's save mode: the map document's when it gives one, else
// the site's (0 without a site).
int32_t saveMode(int32_t mapSaveMode, const Database::Site* site);

// Rolls for a battle on the frame the player arrives on a cell; true when
// it began one (through FieldSite::beginEncounter). While none is
// registered there are no random battles, and the log says so once.
using EncounterRoll = bool (*)(const EncounterTable& table, PlayState& state);
void setEncounterRoll(EncounterRoll roll);

// Makes the camp menu: saving allowed (mode 2), memory saving allowed
// (mode 1). While none is registered the camp button only logs.
using CampMenuMaker = PlayModes::CampMenu* (*)(PlayState& state, bool saving, bool memorySaving);
void setCampMenuMaker(CampMenuMaker maker);

} // namespace FieldPlayer
