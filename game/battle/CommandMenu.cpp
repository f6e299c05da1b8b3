/*
 * Lets one party member pick an ability and then its target. The constructor builds a list for
 * each filled weapon slot and the basic one; update runs either the shown list or, once an ability
 * is picked, the target selection. The menu owns its lists and its target.
 */
#include "battle/CommandMenu.h"

#include "battle/AbilityList.h"
#include "battle/Battle.h"
#include "battle/TargetSelection.h"
#include "battle/Unit.h"
#include "database/Tool.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "member/Member.h"

namespace {

// Left and right switch lists on their first frame and then every 4 frames
// once held past the repeat delay.
constexpr int32_t kRepeatPeriod = 4;
constexpr int32_t kWeaponSlots = 3;

// The status blocks stand side by side along the bottom of the screen.
constexpr int32_t kStatusLeft = -320;
constexpr int32_t kStatusSpacing = 128;
constexpr int32_t kStatusTop = -180;
constexpr int32_t kRaisedStatusTop = -164;

bool escapeOffered(const Battle& battle)
{
    return battle.escapeAllowed && battle.playState && battle.playState->variables().integerValue("energy") > 0;
}

} // namespace

CommandMenu::CommandMenu(Unit& commanded) : current(commanded.weaponSlot), unit(&commanded), target(nullptr), mCount(0)
{
    // The weapon slot may lie outside the lists, and current is used as an index everywhere below.
    if (current < 0 || current >= kLists) {
        current = 0;
    }
    Member::Abilities abilities;
    for (int32_t slot = 0; slot < kWeaponSlots; ++slot) {
        mLists[slot] = nullptr;
        if (!unit->weaponInSlot(slot)) {
            continue;
        }
        abilities.clear();
        unit->member->slotAbilities(abilities, slot);
        mLists[slot] = new AbilityList();
        // Only the list of the unit's current weapon slot gets the remembered cursor; the others
        // start at 0.
        mLists[slot]->build(abilities, unit, false, slot == unit->weaponSlot ? unit->commandCursor : 0);
        mLists[slot]->setPosition(kListLeft, kListTop);
    }
    mLists[kBasicList] = new AbilityList();
    mLists[kBasicList]->buildBasic(escapeOffered(*unit->battle));
    mLists[kBasicList]->setPosition(kListLeft, kListTop);
}

CommandMenu::~CommandMenu()
{
    for (AbilityList* list : mLists) {
        delete list;
    }
    delete target;
}

const Database::Ability* CommandMenu::selectedAbility() const
{
    return mLists[current] ? mLists[current]->selectedAbility() : nullptr;
}

void CommandMenu::dropTarget()
{
    delete target;
    target = nullptr;
}

int32_t CommandMenu::update()
{
    ++mCount;
    if (target) {
        const int32_t result = target->update();
        if (result == MenuWindow::kCancelled) {
            dropTarget();
            return 0;
        }
        // The target is kept after the decision, because its cell is read when the commands are
        // reserved.
        return result == MenuWindow::kDecided ? 1 : 0;
    }

    int32_t step = 0;
    if (Buttons::isRepeated(Buttons::kLeft, kRepeatPeriod)) {
        step = -1;
    } else if (Buttons::isRepeated(Buttons::kRight, kRepeatPeriod) || !mLists[current]) {
        // An empty weapon slot has no list, so the menu moves right by itself before the list is
        // used below.
        step = 1;
    }
    if (step != 0) {
        // The basic list always exists, so the walk ends.
        do {
            // Adding kLists keeps the remainder from going negative: a step left from 0 gives 3, a
            // step right from 3 gives 0.
            current = (current + step + kLists) % kLists;
        } while (!mLists[current]);
    }

    unit->focusCamera();
    unit->drawFace();
    unit->battle->layOutStatusLines(unit);
    if (current < kWeaponSlots) {
        if (const Database::Tool* weapon = unit->weaponInSlot(current)) {
            weapon->drawInfo(kToolInfoLeft, kToolInfoTop);
        }
    }

    AbilityList& list = *mLists[current];
    list.draw();
    const int32_t result = list.update();
    if (result == MenuWindow::kDecided) {
        const Database::Ability* ability = list.selectedAbility();
        // An ability the unit cannot use leaves the list open. Otherwise the selection starts with
        // the next update, so this call still returns 0.
        if (ability && unit->canUse(*ability)) {
            target = new TargetSelection(*unit->battle, *unit, *ability);
            unit->commandCursor = list.cursorId();
        }
    }
    return result == MenuWindow::kCancelled ? 2 : 0;
}

void Battle::layOutStatusLines(const Unit* raised)
{
    int32_t k = 0;
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        const Unit* member = i.current();
        // Only side 0 advances k, so enemies in the list leave no gaps. The third member stands at
        // 2 * 128 - 320 = -64.
        if (member->side != 0) {
            continue;
        }
        member->drawStatusLine(k * kStatusSpacing + kStatusLeft, member == raised ? kRaisedStatusTop : kStatusTop);
        ++k;
    }
}
