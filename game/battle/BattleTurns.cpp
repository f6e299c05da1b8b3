/*
 * Keeps the units up to date between actions, takes fallen enemies off the field and supplies the
 * turn's next action. nextActor picks the ready unit, and takeAction then uses up that unit's
 * first reservation.
 */
#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleFrame.h"
#include "database/Ability.h"

void Battle::refreshUnits()
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        i.current()->recompute();
    }
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        i.current()->clampPoints();
    }
}

void Battle::poseUnits()
{
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        i.current()->pose();
    }
}

void Battle::removeFallen()
{
    for (int32_t i = 0; i < units.count();) {
        Unit* unit = units.get(i);
        if (!unit->isAlive()) {
            unit->onDefeated();
            // Asked again because onDefeated may have brought the unit back. Fallen members of
            // side 0 stay in the list. After a removal the index stands still, since the next unit
            // has moved into its place.
            if (!unit->isAlive() && unit->side != 0) {
                units.takeAt(i);
                BattleFrame::takeFallen(*this, unit);
                BattleFrame::startEvents(*this);
                continue;
            }
        }
        ++i;
    }
}

Unit* Battle::nextActor()
{
    refreshUnits();
    poseUnits();
    Unit* best = nullptr;
    float bestValue = 0.0f;
    for (List<Unit>::Iterator i(units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        if (!unit->isReadyToFire(false)) {
            continue;
        }
        const float value = unit->turnOrderValue();
        // On equal values the unit earlier in the list acts first.
        if (!best || value > bestValue) {
            best = unit;
            bestValue = value;
        }
    }
    return turnEndRequested ? nullptr : best;
}

BattleAction* Battle::takeAction(Unit& actor)
{
    // The actor must have a reservation. The entry is a reference into the list, so it is removed
    // only after the action is built.
    const ReservedAction& entry = *actor.reserved.first();
    BattleAction* action = new BattleAction(actor, *entry.ability, entry.weaponSlot, entry.targetSide, entry.targetX,
                                            entry.targetY, entry.ability->castName.text(), true, entry.first);
    actor.reserved.removeAt(0);
    if (action->isDropped()) {
        delete action;
        return nullptr;
    }
    return action;
}
