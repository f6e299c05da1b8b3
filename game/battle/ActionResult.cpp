/*
 * Works out what one ability does to one unit and holds the result until it is applied and shown.
 * The constructor draws the hit, computes the amount and collects state changes while leaving the
 * target as it is, then settle() records whether a damaging blow found the unit already down.
 * hpAmount() and epAmount() read that record, so apply() and show() agree on whether the blow
 * costs HP or EP even after the HP has changed. A reduce() has to come before apply() to count.
 */
#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleMath.h"
#include "battle/TargetMap.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "database/values/SaturatedSum.h"
#include "interface/gui/Palette.h"
#include "member/Member.h"
#include "picture/random/GameRandom.h"

#include <algorithm>

// The damage formula runs in single precision without contracted
// multiply-adds (the library is built so), so that an amount truncates at
// the same boundary on every machine.

namespace {

// Under darkness a damaging action misses on rolls above this.
constexpr int32_t kDarknessHits = 75;
// Caps the part drawn from power.rate, not the whole amount.
constexpr int32_t kMostRated = 999;
constexpr float kElementHalf = 50.0f;
constexpr float kProtectorScale = 60.0f;
constexpr uint32_t kEnergyLossColor = 0xffff0000u;

int32_t roll()
{
    return GameRandom::instance()->getInt(100);
}

} // namespace

using BattleMath::truncated;

ActionResult::ActionResult(Unit& unit, const Unit& actor, const Database::Ability& ability,
                           const Database::Attack& attack)
    : kind(ability.type == Database::Ability::kSupportType ? kHeal : kDamage), amount(0), outcome(kUnsettled),
      target(&unit)
{
    // A roll equal to the accuracy still hits: at accuracy 80, 80 hits and 81 misses. The early
    // return leaves the amount 0 and the outcome kUnsettled, for which hpAmount() and epAmount()
    // both give 0.
    if (roll() > ability.accuracy) {
        kind = kMiss;
        return;
    }
    if (kind == kDamage && actor.states.has105() && roll() > kDarknessHits) {
        kind = kMiss;
        return;
    }
    const Database::Power& power = ability.power;
    float e = 1.0f;
    if (power.random != 0.0f) {
        // With random 0.1, a draw of 0.15 gives e = 0.15 - 0.1 + 1 = 1.05. The same e scales the
        // constant, rated and status parts.
        e = GameRandom::instance()->getFloat(2.0f * power.random) - power.random + 1.0f;
    }
    amount = truncated(static_cast<float>(power.constance) * e);
    if (power.rate != 0.0f) {
        // Taken from the target's current hp: 5 hp at rate 0.1 gives 0.5, truncated to 0 and then
        // raised to 1.
        const int32_t part = truncated(static_cast<float>(unit.hp) * power.rate * e);
        amount = saturatedSum(amount, std::min(std::max(part, 1), kMostRated));
    }
    if (power.statusPercent != 0) {
        // Attack counts no further than Weapon: Weapon 40 with Attack 20 gives w = (40 + 60) / 4 =
        // 25, with Attack 40 or more w = 40.
        const int32_t a = actor.battleValues.Weapon;
        const int32_t b = actor.battleValues.Attack;
        // Wide enough for the largest values the value sets' sums can give.
        const float w = static_cast<float>(int64_t(a) + 3 * int64_t(std::min(a, b))) / 4.0f;
        const float F =
            static_cast<float>(int64_t(actor.battleValues[power.statusIndex]) + 10) + static_cast<float>(a) * 0.1f;
        const float E = static_cast<float>(power.statusPercent) / 10.0f;
        const int32_t G = attack.elements.lowestFlagged(unit.defense.elements);
        // G = 0 leaves the blow whole (N = 1), G = 50 halves it.
        float N = kElementHalf / (static_cast<float>(G) + kElementHalf);
        const float K = static_cast<float>(unit.battleValues.Protector);
        // Grows with the square of Protector: 30 gives 15, 60 gives 60.
        float D = K / kProtectorScale * K;
        if (kind == kHeal) {
            N = 1.0f;
            D = 0.0f;
        }
        if (power.pierce != 0.0f) {
            D = (1.0f - power.pierce) * D;
        }
        const float X = (F * E * e * N - D) * w / 2.0f;
        // A negative X is dropped, so strong protection cannot eat into the constant and rated
        // parts.
        if (X > 0.0f) {
            amount = truncated(static_cast<float>(amount) + X);
        }
    }
    if (power.stamina != 0.0f) {
        // A weakened actor does less: at a quarter of its HP, stamina 1 leaves 0.25 of the amount
        // and stamina 0.5 leaves 0.625.
        amount = truncated((1.0f - (1.0f - actor.hpRatio()) * power.stamina) * static_cast<float>(amount));
    }
    const float m = attack.factors.passRate(unit.defense.factors);
    // A pass rate of 0 makes even healing a miss, which also skips the state changes below.
    if (m == 0.0f) {
        kind = kMiss;
    }
    amount = truncated(static_cast<float>(amount) * m);
    if (kind == kDamage) {
        amount = truncated(static_cast<float>(amount) * unit.states.damageFactor());
    }
    if (ability.range == TargetMap::kReachClose && unit.side != actor.side && actor.isRear()) {
        amount /= 2;
    }
    amount = std::max(amount, 0);

    if (kind != kMiss && unit.isAlive()) {
        const Database::StateAdditionList& additions = attack.additions;
        for (int32_t i = 0; i < additions.count(); ++i) {
            const Database::StateAddition& addition = *additions.at(i);
            // The roll comes before the state check, so an entry without a state still uses up a
            // draw.
            if (!(addition.accuracy > roll()) || !addition.state) {
                continue;
            }
            if (kind == kDamage) {
                if (unit.isImmune(*addition.state)) {
                    continue;
                }
                // An accuracy above 100 bypasses Resist. Otherwise Resist 30 against Charisma 20
                // gives n = 10 and p = 10 / 20 = 0.5.
                if (addition.accuracy <= 100) {
                    const int32_t n = std::max(unit.battleValues.Resist - actor.battleValues.Charisma, 0);
                    const float p = 10.0f / static_cast<float>(int64_t(n) + 10);
                    if (!(GameRandom::instance()->getFloat(1.0f) < p)) {
                        continue;
                    }
                }
            }
            stateChanges.push_back({addition.state, addition.level});
        }
    }
    settle();
}

ActionResult::ActionResult(Unit& unit, int32_t resultKind, int32_t resultAmount)
    : kind(resultKind), amount(resultAmount), outcome(kUnsettled), target(&unit)
{
    settle();
}

void ActionResult::settle()
{
    outcome = kind == kDamage && !target->isAlive() ? kLandedOnDown : kLanded;
}

int32_t ActionResult::hpAmount() const
{
    return outcome == kLanded ? amount : 0;
}

int32_t ActionResult::epAmount() const
{
    if (outcome != kLandedOnDown) {
        return 0;
    }
    // A unit with no HP to speak of loses the least.
    const int64_t divisor = int64_t(target->status.HP) * 3;
    // Amount 300 on a unit with status HP 1000 and EP 100 gives 30000 / 3000 = 10; amount 20 gives
    // 0, raised to 1 below.
    const int64_t quotient = divisor > 0 ? int64_t(amount) * target->status.EP / divisor : 0;
    const int32_t ep = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(quotient, INT32_MIN), INT32_MAX));
    return ep == 0 && amount > 0 ? 1 : ep;
}

void ActionResult::reduce(int32_t percent)
{
    // Widened before multiplying so that large amounts do not overflow; 25 percent off 200 gives
    // 75 * 200 / 100 = 150.
    amount = static_cast<int32_t>((100 - int64_t(percent)) * amount / 100);
    if (percent == 100) {
        kind = kMiss;
        stateChanges.clear();
    }
}

void ActionResult::apply()
{
    const int32_t hp = hpAmount();
    const int32_t ep = epAmount();
    if (kind == kDamage) {
        // Two blows of the largest amount may land before the next refresh
        // clamps the HP.
        target->hp = saturatedSum(target->hp, -int64_t(hp));
        target->member->addEP(-ep);
        // Party losses are tallied for Battle::energyCost().
        if (target->side == 0 && target->battle) {
            target->battle->cost.hp = saturatedSum(target->battle->cost.hp, hp);
            target->battle->cost.ep = saturatedSum(target->battle->cost.ep, ep);
        }
    } else if (kind == kHeal) {
        target->hp = saturatedSum(target->hp, hp);
        target->member->addEP(ep);
    }
    if (kind != kMiss) {
        for (const StateChange& change : stateChanges) {
            target->applyEffect(*change.state, change.level);
        }
    }
}

void ActionResult::show()
{
    const int32_t hp = hpAmount();
    const int32_t ep = epAmount();
    switch (kind) {
    case kDamage:
        target->addDamageMessage(hp, Palette::kWhite, false, 0.0f);
        target->addDamageMessage(ep, kEnergyLossColor, false, 0.0f);
        break;
    case kHeal:
        target->addDamageMessage(hp != 0 ? amount : 0, Palette::kHeal, false, 0.0f);
        target->addDamageMessage(ep, Palette::kEnergy, false, 0.0f);
        break;
    default:
        target->addDamageMessage(-1, Palette::kWhite, false, 0.0f);
        break;
    }
    // Needs no check for a miss: each path here that sets kMiss leaves stateChanges empty.
    for (const StateChange& change : stateChanges) {
        target->addStateMessage(*change.state, change.level);
    }
}
