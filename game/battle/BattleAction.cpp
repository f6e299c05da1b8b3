/*
 * Turns one use of an ability into results and carries them out. The constructor fixes the weapon,
 * resolve() settles the target cell and makes one ActionResult for each unit in the area, and only
 * then is the cost paid. Nothing reaches the targets until applyResults(); showResults() puts up
 * the messages and hit motions. addDrain() belongs between resolving and applying, since it adds a
 * healing result for the actor from the damage found.
 */
#include "battle/BattleAction.h"

#include "battle/Battle.h"
#include "battle/TargetMap.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "database/Tool.h"
#include "database/values/SaturatedSum.h"
#include "member/Member.h"
#include "picture/instance/Instance.h"
#include "picture/random/GameRandom.h"

namespace {

// A unit in this state neither charges nor recoils.
constexpr int32_t kNoWaiting = 302;

} // namespace

// The unit must belong to a battle, whose pointer is used without a check. A negative commandIndex
// keeps the weapon already in hand.
BattleAction::BattleAction(Unit& unit, const Database::Ability& used, int32_t commandIndex, int32_t cellSide,
                           int32_t cellX, int32_t cellY, const char* text, bool retarget, bool payCost)
    : battle(unit.battle), actor(&unit), ability(&used), side(cellSide), x(cellX), y(cellY), dropped(false)
{
    name.assign(text);
    if (commandIndex >= 0) {
        // The weapon in hand changes the actor's values.
        actor->weaponSlot = commandIndex;
        // Has to precede resolve(), whose results read the actor's battle values.
        battle->refreshUnits();
    }
    resolve(retarget);
    // A dropped action costs nothing. Paying after resolve() also means that the results were
    // computed from the actor's state before the payment.
    if (payCost && !dropped) {
        const Unit::Cost cost = actor->abilityCost(*ability);
        actor->sp = saturatedSum(actor->sp, -int64_t(cost.sp));
        actor->member->addEP(-cost.ep);
        if (actor->side == 0) {
            battle->cost.ep = saturatedSum(battle->cost.ep, cost.ep);
        }
    }
}

void BattleAction::resolve(bool retarget)
{
    // An enemy allowed to retarget chooses anew each time. A party member keeps its cell while it
    // is occupied and, with retarget, still selectable; an empty cell forces a new choice even
    // without retarget.
    bool aimAnew = (actor->side == 1 && retarget) || !battle->unitAt(side, x, y);
    if (!aimAnew && retarget) {
        TargetMap reach(*battle);
        reach.markSelectable(*actor, *ability);
        aimAnew = !reach.cell(side, x, y);
    }
    if (aimAnew && !actor->chooseTarget(*ability, side, x, y)) {
        // Nobody is left in reach: the side is empty and the battle's
        // script has not ended the fight yet.
        dropped = true;
        return;
    }

    TargetMap area(*battle);
    area.markArea(side, x, y, ability->area);
    TargetMap::Units units;
    area.collectUnits(units, false);

    // The merged attack must be complete before the results are made, as they read its elements,
    // factors and state additions. Of the weapons, just the one in hand contributes.
    attack.clear();
    attack.merge(ability->attack);
    if (const Database::Tool* tool = actor->weapon()) {
        attack.merge(tool->attack);
    }
    for (int32_t slot = Member::kFirstArmourSlot; slot < Member::kEquipmentSlots; ++slot) {
        if (const Database::Tool* tool = actor->member->equipment[slot]) {
            attack.merge(tool->attack);
        }
    }

    for (Unit* unit : units) {
        results.add(new ActionResult(*unit, *actor, *ability, attack));
    }
    const Database::StateAdditionList& recoils = attack.recoils;
    // Rolled once per action, not per target, and regardless of whether anything hit.
    for (int32_t i = 0; i < recoils.count(); ++i) {
        const Database::StateAddition& recoil = *recoils.at(i);
        if (GameRandom::instance()->getInt(100) < recoil.accuracy && recoil.state) {
            selfStates.push_back({recoil.state, recoil.level});
        }
    }

    targets.clear();
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        targets.push_back(i.current()->target);
    }
    cellToWorld(targetPoint, side, x, y);
}

void BattleAction::addDrain()
{
    // Absorb acts as a switch, not a rate: hits of 120 and 80 beside a miss heal the actor by 200
    // whatever its value.
    if (attack.factors.absorb == 0) {
        return;
    }
    int32_t total = 0;
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        if (i.current()->kind == ActionResult::kDamage) {
            total += i.current()->amount;
        }
    }
    if (total > 0) {
        selfResults.add(new ActionResult(*actor, ActionResult::kHeal, total));
    }
}

void BattleAction::applyResults()
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        i.current()->apply();
    }
    for (List<ActionResult>::Iterator i(selfResults); !i.atEnd(); i.next()) {
        i.current()->apply();
    }
    for (const StateChange& change : selfStates) {
        actor->applyEffect(*change.state, change.level);
    }
    // Checked after the states are applied, so a state 302 gained through this very action already
    // counts. An ability recoil of 2 sets recoilTurns to 3.
    if (actor->states.level(kNoWaiting, -1) == 0 && ability->recoil != 0) {
        actor->recoilTurns = ability->recoil + 1;
    }
    actor->usedFactors.add(attack.factors);
}

void BattleAction::showResults()
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        i.current()->show();
    }
    for (List<ActionResult>::Iterator i(selfResults); !i.atEnd(); i.next()) {
        i.current()->show();
    }
    for (const StateChange& change : selfStates) {
        actor->addStateMessage(*change.state, change.level);
    }
    playHitMotions();
}

void BattleAction::playHitMotions()
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        if (i.current()->kind == ActionResult::kDamage) {
            i.current()->target->playDamage();
        }
    }
}

// Looks at the targets' results alone; the actor's own drain does not count, and an action without
// results gives false.
bool BattleAction::anyLanded() const
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        if (i.current()->kind != ActionResult::kMiss) {
            return true;
        }
    }
    return false;
}

ActionResult* BattleAction::resultFor(const Unit& unit) const
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        // Searches the targets' results, so a drain on the actor is not found here.
        if (i.current()->target == &unit) {
            return i.current();
        }
    }
    return nullptr;
}

void BattleAction::playOnTargets(const SharedPtr<Picture::Animation>& animation)
{
    for (List<ActionResult>::Iterator i(results); !i.atEnd(); i.next()) {
        Unit* target = i.current()->target;
        // Missed targets and units without a model are passed over.
        if (i.current()->kind != ActionResult::kMiss && target->instance) {
            target->instance->addAnimation(animation, 0.0f);
        }
    }
}
