/*
 * Rebuilds what a unit derives from its member, gear, states and place in the formation. The lists
 * and totals start empty at each call, so a repeated call adds nothing twice. The sources then go
 * in one after another, and the battle values are taken from the finished status at the end.
 */
#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "member/FormationGrid.h"
#include "member/Member.h"

void Unit::recompute()
{
    status = member->status;
    defense.clear();
    autoLists.clear();
    passives.clear();
    int32_t weaponTotal = 0;
    int32_t protectorTotal = 0;

    // An ability being charged protects its user.
    if (const ReservedAction* action = reserved.first()) {
        defense.add(action->ability->defense);
    }
    if (const Database::Tool* tool = weapon()) {
        tool->applyTo(&weaponTotal, protectorTotal, status, defense, autoLists, passives);
    } else {
        weaponTotal += member->bareWeapon();
        protectorTotal += member->bareProtector();
    }
    for (int32_t slot = Member::kFirstArmourSlot; slot < Member::kEquipmentSlots; ++slot) {
        if (const Database::Tool* tool = member->equipment[slot]) {
            // Armour gets no weapon total to write to, only the protector's.
            tool->applyTo(nullptr, protectorTotal, status, defense, autoLists, passives);
        }
    }
    member->collectDefense(defense, autoLists, passives);

    if (states.has106()) {
        // The first three values stay whole. The modifiers join after the halving, at full size:
        // 40 with a modifier of +10 becomes 30, not 25.
        for (int32_t i = 3; i < StatusValues::kCount; ++i) {
            status[i] /= 2;
        }
    }
    status.add(modifiers);

    // Only the party draws strength from its formation.
    if (battle && side == 0 && FormationGrid::isInside(x, y)) {
        const FormationGrid grid = FormationGrid::build(*battle, 0);
        status.strength += grid.strengthBonus(x, y);
        status.intellect += grid.intelligenceBonus(x, y);
        status.agility += grid.agilityBonus(x, y);
    }

    // Must follow the halving, the modifiers and the formation bonuses, or they would not reach
    // the battle values.
    battleValues.fromStatus(status);
    defense.elements.addStatusDefense(status);
    battleValues.Weapon = weaponTotal;
    battleValues.Protector = protectorTotal;
    battleValues.clampNegative();
}
