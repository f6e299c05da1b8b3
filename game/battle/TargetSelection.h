#pragma once

#include "battle/TargetMap.h"
#include "database/Database.h"
#include "interface/gui/ScreenLayout.h"
#include "interface/menu/MenuWindow.h"

#include <cstdint>

class Battle;
class Unit;

// The list of the units a chosen ability may be aimed at, with a preview of
// the area it would hit around the unit under the cursor. Each selectable
// row's id is its unit's index among the candidates; aiming at enemies also
// lists the enemies out of reach, dark and not selectable.
class TargetSelection : public MenuWindow {
public:
    static constexpr int32_t kLeft = ScreenLayout::kLeft;
    static constexpr int32_t kTop = ScreenLayout::kTop;

    TargetSelection(Battle& battle, Unit& unit, const Database::Ability& ability);

    // 0 working, 1 a target chosen, 2 cancelled; 2 at once when nothing is
    // in reach.
    int32_t update();
    // The candidate under the cursor; null when there is none.
    Unit* targetUnit() const;
    // The cell of the candidate under the cursor; left as it is when there
    // is none.
    void targetCell(int32_t& side, int32_t& row, int32_t& column) const;

    const TargetMap::Units& candidates() const { return mCandidates; }

private:
    Battle& mBattle;
    TargetMap::Units mCandidates;
    int32_t mArea;
    int32_t mCount;
    Unit& mUnit;
};
