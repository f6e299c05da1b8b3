/*
 * Carries a unit's choice of ability from targeting and cost to the moment it may fire.
 * chooseTarget picks a cell, reserve turns the ability into one or more queued entries, and
 * isReadyToFire checks the first entry against the charge and canUse. turnOrderValue reads that
 * same first entry to rank the unit. The states feed into several steps: they multiply the
 * entries, waive the cost or forbid arts.
 */
#include "battle/Battle.h"
#include "battle/TargetMap.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "member/Member.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"
#include "picture/random/WeightedChoice.h"

#include <algorithm>
#include <cmath>

namespace {

// The turn-order value is the speed scaled by up to 1 plus this base, so a
// slow unit still outruns an ability of negative speed now and then.
constexpr float kTurnOrderBase = 256.0f;
// Half of the target lottery's weight falls at this distance.
constexpr float kTargetHalfDistance = 4.0f;

bool isArt(const Database::Ability& ability)
{
    return ability.attack.factors.art != 0;
}

} // namespace

int32_t Unit::reserve(int32_t slot, const Database::Ability& ability, int32_t targetSide, int32_t targetX,
                      int32_t targetY)
{
    // Tested before anything is queued: later reservations must not replace the weapon slot or
    // restart the charge of the first.
    if (reserved.count() == 0) {
        weaponSlot = slot;
        if (states.level302() == 0) {
            // The stored count is one higher than the ability's charge, so a charge of 0 gives 1
            // and a charge of 2 gives 3. isReadyToFire refuses until the count is back to 0.
            chargeTurns = ability.charge + 1;
        }
    }
    if (!ability.notice.equals("") && battle) {
        battle->queueMessage(*this, ability.notice.text());
    }
    // With 30 entries waiting and a repeat count of 4, only 2 fit. A full queue gives 0, and the
    // loop adds nothing.
    const int32_t n = std::min(repeatCount(ability), kReservationLimit - reserved.count());
    for (int32_t i = 0; i < n; ++i) {
        ReservedAction* entry = new ReservedAction;
        entry->unit = this;
        entry->weaponSlot = slot;
        // The entry keeps the address, so the ability must outlive the reservation.
        entry->ability = &ability;
        entry->targetSide = targetSide;
        entry->targetX = targetX;
        entry->targetY = targetY;
        entry->first = i == 0;
        reserved.add(entry);
    }
    return n;
}

int32_t Unit::repeatCount(const Database::Ability& ability) const
{
    // Levels pile up without end; the product would overflow long before.
    const int64_t arts = isArt(ability) ? static_cast<int64_t>(states.level301()) + 1 : 1;
    // With state 301 at level 2 and state 302 at level 1, an art gets 3 * 2 = 6 entries and any
    // other ability gets 2.
    const int64_t n = arts * (static_cast<int64_t>(states.level302()) + 1);
    return static_cast<int32_t>(std::min<int64_t>(n, kReservationLimit));
}

Unit::Cost Unit::abilityCost(const Database::Ability& ability) const
{
    if (isArt(ability) && states.has104()) {
        return {0, 0};
    }
    return {ability.spCost, ability.epCost};
}

bool Unit::canPay(const Database::Ability& ability) const
{
    if (side == 1) {
        return true;
    }
    const Cost cost = abilityCost(ability);
    return sp >= cost.sp && member->ep() >= cost.ep;
}

bool Unit::canUse(const Database::Ability& ability) const
{
    if (!canPay(ability) || (isArt(ability) && states.level103() > 0)) {
        return false;
    }
    // The expression is evaluated only after the cost and state tests pass; an ability without one
    // needs nothing more.
    return !ability.expression.isSet() || ability.expression.evaluate() != 0;
}

bool Unit::isCharging() const
{
    return canAct() && reserved.count() > 0 && chargeTurns > 0;
}

bool Unit::isReadyToFire(bool automatic) const
{
    const ReservedAction* first = reserved.first();
    // reserve does not check canUse, and SP, EP or states can change while the entry waits, so
    // usability is tested here.
    if (!first || !canAct() || chargeTurns > 0 || !canUse(*first->ability)) {
        return false;
    }
    return first->ability->active != automatic;
}

float Unit::turnOrderValue() const
{
    const float r = GameRandom::instance()->getFloat(1.0f);
    // Squaring r keeps most draws near the full speed: Speed 99 with r = 0.5 gives 100 * 0.75 +
    // 256 = 331. The addition is done in 64 bits so that the largest Speed cannot overflow.
    float value = static_cast<float>(int64_t(battleValues.Speed) + 1) * (1.0f - r * r) + kTurnOrderBase;
    if (const ReservedAction* first = reserved.first()) {
        value += static_cast<float>(first->ability->speed);
    }
    return value < 0.0f ? 0.0f : value;
}

bool Unit::chooseTarget(const Database::Ability& ability, int32_t& targetSide, int32_t& targetX,
                        int32_t& targetY) const
{
    TargetMap map(*battle);
    map.markSelectable(*this, ability);
    TargetMap::Units candidates;
    map.collectUnits(candidates, true);
    if (candidates.empty()) {
        return false;
    }
    const Unit* chosen = candidates.front();
    if (side == 1) {
        WeightedChoice lottery;
        lottery.reset(static_cast<int32_t>(candidates.size()));
        for (const Unit* candidate : candidates) {
            // The drawn number is used as an index into candidates, so each candidate needs
            // exactly one weight, added in the same order.
            lottery.add(Battle::targetWeight(side, x, y, candidate->side, candidate->x, candidate->y));
        }
        chosen = candidates[static_cast<size_t>(lottery.pick())];
    }
    targetSide = chosen->side;
    targetX = chosen->x;
    targetY = chosen->y;
    return true;
}

float Battle::targetWeight(int32_t actorSide, int32_t actorX, int32_t actorY, int32_t side, int32_t x, int32_t y)
{
    if (side == actorSide) {
        return 1.0f;
    }
    // Both rows count from the front: two front rows facing each other are
    // one apart.
    const float depth = static_cast<float>(actorX + x + 1);
    // A column counts half as much as a row. Rows 0 and 1 with columns 3 apart give depth 2 and
    // across 1.5, a distance of 2.5.
    const float across = static_cast<float>(actorY - y) / 2.0f;
    const float distance = std::sqrt(depth * depth + across * across);
    return 1.0f - GameMath::saturation(distance, 1.0f, kTargetHalfDistance);
}
