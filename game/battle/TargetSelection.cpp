/*
 * Lets the player pick a target from a menu and previews the hit area on the field. The
 * constructor works out the candidates once and builds the rows from them; each update moves the
 * cursor through the base menu, then marks the aimed unit and the units its area would strike. The
 * unit under the cursor is found through its row's id, which targetCell also relies on.
 */
#include "battle/TargetSelection.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "interface/gui/Palette.h"
#include "interface/gui/ScreenLayout.h"
#include "member/Member.h"

#include <algorithm>

namespace {

// Left and right step the cursor one row.
constexpr int32_t kPagingMode = 1;

} // namespace

TargetSelection::TargetSelection(Battle& battle, Unit& unit, const Database::Ability& ability)
    : mBattle(battle), mArea(ability.area), mCount(0), mUnit(unit)
{
    TargetMap reach(battle);
    reach.markSelectable(unit, ability);
    // Fallen units are kept as candidates too, so an ability can be aimed at them.
    reach.collectUnits(mCandidates, false);
    // With nothing in reach there is no first candidate to ask which side
    // is aimed at.
    const bool aimsAtEnemies = !mCandidates.empty() && mCandidates.front()->side == 1;
    for (List<Unit>::Iterator i(battle.units); !i.atEnd(); i.next()) {
        Unit* other = i.current();
        const auto found = std::find(mCandidates.begin(), mCandidates.end(), other);
        if (found != mCandidates.end()) {
            // The id is the index in the candidate list rather than the row number, because
            // unselectable rows in between shift the rows.
            addItem(other->member->name().text(), static_cast<int32_t>(found - mCandidates.begin()), Palette::kText,
                    ScreenLayout::kFont);
        } else if (other->side == 1 && aimsAtEnemies) {
            addLine(other->member->name().text(), Palette::kUnusable, ScreenLayout::kFont);
        }
    }
    setTopLeft(kLeft, kTop);
    setPagingMode(kPagingMode);
}

int32_t TargetSelection::update()
{
    ++mCount;
    // Leaves before the menu runs or anything is drawn.
    if (mCandidates.empty()) {
        return kCancelled;
    }
    const int32_t result = MenuWindow::update();
    // Asked after the menu has handled the frame, so the preview follows a cursor that has just
    // moved. The area is marked afresh around that unit, and fallen units in it get a marker as
    // well.
    if (Unit* aimed = targetUnit()) {
        TargetMap area(mBattle);
        area.markArea(aimed->side, aimed->x, aimed->y, mArea);
        aimed->drawActorMarker();
        aimed->focusCamera();
        TargetMap::Units hit;
        area.collectUnits(hit, false);
        for (Unit* struck : hit) {
            struck->drawTargetMarker();
        }
    }
    mBattle.layOutStatusLines(&mUnit);
    // Also reached on the frame that yields a result, so the window is still drawn then.
    draw(true, -1);
    return result;
}

Unit* TargetSelection::targetUnit() const
{
    // The rows never change, so a cursor always rests on a candidate's row.
    if (!hasCursor() || cursor() >= widgetCount()) {
        return nullptr;
    }
    const int32_t id = widget(cursor())->id;
    // The range test keeps a row whose id is no candidate index from reading outside the list.
    return id >= 0 && id < static_cast<int32_t>(mCandidates.size()) ? mCandidates[id] : nullptr;
}

// With no target the outputs stay untouched, so a caller has to set them beforehand or make sure
// that there is one.
void TargetSelection::targetCell(int32_t& side, int32_t& row, int32_t& column) const
{
    if (const Unit* aimed = targetUnit()) {
        side = aimed->side;
        row = aimed->x;
        column = aimed->y;
    }
}
