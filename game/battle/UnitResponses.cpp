/*
 * Finds the automatic answers a unit gives to an action. collectAutomatics asks four sources in
 * turn (the field, a charged ability ready to fire, the unit's states, its gathered lists), and
 * each adds at most one answer. All of them end in tryAutomatic, which tests the trigger and the
 * cost and makes the action. An answer also parries the result it responds to, so later sources
 * work on a result already reduced. collectPursuits only lists abilities and makes no action.
 */
#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/AutoAbility.h"
#include "database/AutoTrigger.h"

namespace {

// Answers that come from a state or the field keep the weapon in hand.
constexpr int32_t kKeepWeapon = -2;
// The automatic ability whose answer is shown with the name of the ability
// it returns.
constexpr const char* kMirror = "ミモリ";

// The name must be a real one: the table's find stops the program for an unknown name, but gives
// null for an empty one or one that begins with '0'.
const Database::Ability& abilityNamed(const char* name)
{
    return *Database::instance()->abilities().find(name);
}

} // namespace

// Returns a new action that the caller takes over, or null when the unit does not answer.
BattleAction* Unit::tryAutomatic(BattleAction& action, int32_t slot, const Database::Ability& ability,
                                 const Database::AutoTrigger& trigger)
{
    ActionResult* result = action.resultFor(*this);
    if (!result) {
        return nullptr;
    }
    if (trigger.smart && result->kind != ActionResult::kDamage) {
        return nullptr;
    }
    if (!trigger.fires(action.attack.factors, triggerHandle())) {
        return nullptr;
    }
    // A counter answers in any case, a final attack only when the hit fells the unit: with 30 HP
    // left, damage of 30 passes and 29 does not. Other reactions end here; follow-ups are gathered
    // by collectPursuits.
    if (trigger.reaction != Database::AutoTrigger::kCounter) {
        const bool fells = result->kind == ActionResult::kDamage && result->amount >= hp;
        if (trigger.reaction != Database::AutoTrigger::kFinalAttack || !fells) {
            return nullptr;
        }
    }
    String shown;
    shown.assign(ability.castName);
    const Database::Ability* used = &ability;
    // A reflecting ability answers with the very ability it was hit by, so the cost and the aim
    // below are those of that ability.
    if (ability.attack.factors.reflect != 0) {
        used = action.ability;
    }
    if (ability.name.equals(kMirror)) {
        static const char kOpen[] = "ミモリ「";
        static const char kClose[] = "」";
        // Each sizeof counts its terminator, so the room is the joined text plus two.
        shown.reset(int32_t(sizeof kOpen + sizeof kClose) + action.ability->name.length());
        shown.append(kOpen);
        shown.append(action.ability->name.text());
        shown.append(kClose);
    }
    if (!canPay(*used)) {
        return nullptr;
    }
    // Support goes to the unit's own cell, anything else to the cell of the one who acted.
    const Unit& aim = used->type == Database::Ability::kSupportType ? *this : *action.actor;
    BattleAction* answer = new BattleAction(*this, *used, slot, aim.side, aim.x, aim.y, shown.text(), false, true);
    if (answer->isDropped()) {
        delete answer;
        return nullptr;
    }
    // Comes last, so that an answer that cannot be paid or is dropped takes nothing off the hit.
    result->reduce(trigger.parry);
    return answer;
}

BattleAction* Unit::tryAutoAbility(BattleAction& action, int32_t slot, const Database::Ability& ability)
{
    const Database::AutoTrigger* trigger = ability.defaultTrigger.get();
    return trigger ? tryAutomatic(action, slot, ability, *trigger) : nullptr;
}

BattleAction* Unit::tryFieldAutomatics(BattleAction& action)
{
    // Unit::applyEffect sets these values: 1 for the state 6, 2 for the state 9.
    switch (battle->fieldEffect) {
    case 1:
        return tryAutoAbility(action, kKeepWeapon, abilityNamed("ミルダン"));
    case 2:
        return tryAutoAbility(action, kKeepWeapon, abilityNamed("結界発動"));
    default:
        return nullptr;
    }
}

BattleAction* Unit::tryStateAutomatics(BattleAction& action)
{
    struct Answer {
        int32_t ID;
        int32_t lowestLevel;
        const char* ability;
    };
    static const Answer kAnswers[] = {
        {201, 1, "分身"},
        {202, 1, "パリィ"},
        {203, 1, "ポルカネ"},
        {206, 3, "副作用"},
    };
    // The order of the table is the priority: the first answer made ends the search. State 206 is
    // passed over at level 2 and tried from level 3.
    for (const Answer& answer : kAnswers) {
        if (states.level(answer.ID, -1) >= answer.lowestLevel) {
            if (BattleAction* made = tryAutoAbility(action, kKeepWeapon, abilityNamed(answer.ability))) {
                return made;
            }
        }
    }
    return nullptr;
}

BattleAction* Unit::tryEquippedAutomatics(BattleAction& action)
{
    // Goes through the lists as Unit::recompute gathered them. An entry that does not fire lets
    // the next one try; the first that answers ends the search.
    for (const Database::AutoAbilityList* list : autoLists) {
        for (int32_t i = 0; i < list->count(); ++i) {
            const Database::AutoAbility& entry = *list->at(i);
            const Database::AutoTrigger* trigger = entry.trigger();
            if (!trigger || !entry.ability) {
                continue;
            }
            if (BattleAction* made = tryAutomatic(action, kKeepWeapon, *entry.ability, *trigger)) {
                return made;
            }
        }
    }
    return nullptr;
}

void Unit::collectAutomatics(List<BattleAction>& actions)
{
    // The list must already hold the action to answer as its first entry. It is taken once, before
    // anything is added, so that every source answers the same action.
    BattleAction& action = *actions.first();
    if (BattleAction* made = tryFieldAutomatics(action)) {
        actions.add(made);
    }
    if (isReadyToFire(true)) {
        const ReservedAction& entry = *reserved.first();
        // Unlike the other sources, a charged ability answers with the weapon slot it was reserved
        // with, and only if it has a default trigger.
        if (BattleAction* made = tryAutoAbility(action, entry.weaponSlot, *entry.ability)) {
            actions.add(made);
        }
    }
    if (BattleAction* made = tryStateAutomatics(action)) {
        actions.add(made);
    }
    if (BattleAction* made = tryEquippedAutomatics(action)) {
        actions.add(made);
    }
}

// Unlike tryEquippedAutomatics, this keeps every ability that fires, not just the first.
void Unit::collectPursuits(std::vector<const Database::Ability*>& out, const FactorValues& factors) const
{
    out.clear();
    for (const Database::AutoAbilityList* list : autoLists) {
        for (int32_t i = 0; i < list->count(); ++i) {
            const Database::AutoAbility& entry = *list->at(i);
            const Database::AutoTrigger* trigger = entry.trigger();
            // The reaction is tested before fires, so that only follow-up triggers roll their
            // chance.
            if (trigger && entry.ability && trigger->reaction == Database::AutoTrigger::kFollowUp &&
                trigger->fires(factors, triggerHandle())) {
                out.push_back(entry.ability);
            }
        }
    }
}
