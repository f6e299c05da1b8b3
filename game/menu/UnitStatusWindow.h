#pragma once

#include "battle/AbilityList.h"
#include "interface/gui/ScreenLayout.h"
#include "menu/EquipmentSlotList.h"
#include "menu/Intermission.h"

#include <cstdint>

class Member;
class Unit;

// The camp's window of one member, over a unit made for the member outside
// any battle: the face, and two pages that x turns: the effective status
// values beside the member's own, the skills and the equipment; or the
// abilities the member has learnt with their costs.
class UnitStatusWindow {
public:
    static constexpr int32_t kLeft = ScreenLayout::kLeft;
    static constexpr int32_t kTop = 120;
    static constexpr int32_t kSkillsTop = -80;
    static constexpr int32_t kEquipmentLeft = -160;
    static constexpr int32_t kEquipmentTop = 240;

    // Brings the unit's values up to date; the values page first.
    explicit UnitStatusWindow(Unit& unit);
    UnitStatusWindow(const UnitStatusWindow&) = delete;
    UnitStatusWindow& operator=(const UnitStatusWindow&) = delete;

    // One frame; true once z closes the window.
    bool update();

    // False shows the values, true the abilities.
    bool page() const { return mPage; }
    AbilityList& abilities() { return mAbilities; }

    // What the camp's status screen shows for the member chosen: a unit of
    // the member and its window, both its own.
    static Intermission::StatusWindow* makeForCamp(Member& member);

private:
    Unit& mUnit;
    AbilityList mAbilities;
    EquipmentSlotList mEquipment;
    bool mPage;
};
