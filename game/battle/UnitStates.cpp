/*
 * Carries out what states do to a unit and works out its changes at the end of a turn. applyEffect
 * sends lasting states to the unit's state list and performs the instant ones at once. Changes of
 * status values gather in modifiers, which Unit::recompute adds to the status and endTurn lets
 * fade. poisonDamage and autoRecovery only return an amount; taking or giving the HP is left to
 * the caller.
 */
#include "battle/Battle.h"
#include "battle/BattleMath.h"
#include "battle/Unit.h"
#include "database/PassiveList.h"
#include "database/State.h"
#include "flow/play/PlayState.h"
#include "member/Member.h"
#include "picture/math/GameMath.h"

#include "Tarvik/Base/DebugStream.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The passive whose level heals a unit at every turn end.
constexpr const char* kAutoRecovery = "自動回復";
constexpr int32_t kHiddenHp = 10000;
constexpr int32_t kMostRecovered = 999;
constexpr int32_t kModifierTurns = 3;

int32_t percentOf(int32_t amount, int32_t whole)
{
    // The product is formed in 64 bits so that large values do not overflow before the division:
    // 30 percent of 250 is 7500 / 100 = 75.
    return static_cast<int32_t>(int64_t(amount) * whole / 100);
}

} // namespace

using BattleMath::truncated;

void Unit::applyEffect(const Database::State& state, int32_t amount)
{
    // Only a state without a timer and with an ID from 1 to 10 acts at once; any other is kept as
    // a state with the amount given.
    if (state.timer != 0 || state.ID < 1 || state.ID > 10) {
        states.apply(state, amount);
        return;
    }
    switch (state.ID) {
    case 1:
        // The clamp follows with the battle's next recompute.
        sp = static_cast<int32_t>(static_cast<uint32_t>(sp) + static_cast<uint32_t>(percentOf(amount, status.SP)));
        break;
    case 2:
        // Each point of the amount is worth 5 points of the status value: 4 gives +20 here and -20
        // in the next case.
        modify(state, static_cast<int32_t>(int64_t(amount) * 5));
        break;
    case 3:
        modify(state, static_cast<int32_t>(int64_t(amount) * -5));
        break;
    case 4:
        reserved.clear();
        break;
    case 5:
        states.cureHarmful();
        break;
    case 6:
    case 9:
        if (battle) {
            // Read by Unit::tryFieldAutomatics, which picks the field's answering ability by it.
            battle->fieldEffect = state.ID == 6 ? 1 : 2;
        }
        break;
    case 7:
        states.clear();
        modifiers.clear();
        break;
    case 8:
        hp = 0;
        break;
    default:
        showStatus();
        break;
    }
}

void Unit::modify(const Database::State& state, int32_t change)
{
    // The state's parameter is the index of the status value to change. One out of range is logged
    // and changes nothing.
    const int32_t i = state.parameter;
    if (i < 0 || i >= StatusValues::kCount) {
        gDebugStream << "Unit : the state " << state.name.text() << " names no status value (parameter "
                     << std::to_string(i) << ")" << Tarvik::endl;
        return;
    }
    // The turns start only from a modifier of 0; a further change adds to the amount without
    // renewing them.
    if (modifiers[i] == 0) {
        modifierTurns[i] = kModifierTurns;
    }
    // Added as unsigned numbers, where an overflow wraps instead of being undefined.
    modifiers[i] = static_cast<int32_t>(static_cast<uint32_t>(modifiers[i]) + static_cast<uint32_t>(change));
}

void Unit::showStatus()
{
    if (!battle || !battle->playState) {
        return;
    }
    PlayState& state = *battle->playState;
    state.showMessage(member->name().text());
    // HP of 10000 are still shown; from 10001 on both numbers are hidden.
    const std::string hpText = hp <= kHiddenHp
                                   ? "HP " + std::to_string(hp) + " / " + std::to_string(member->status.HP)
                                   : std::string("HP ????? / ?????");
    state.showMessage(hpText.c_str());
    member->describeDefense(state);
    aimCamera();
}

int32_t Unit::poisonDamage() const
{
    const int32_t level = states.level101();
    if (!isAlive() || level <= 0) {
        return 0;
    }
    const float lost = 1.0f - hpRatio();
    const float s = GameMath::saturation(lost, 1.0f, 0.5f);
    const float product = std::max(0.0f, static_cast<float>(level) * static_cast<float>(status.HP));
    // Level 4 with 100 HP gives a root of 20 and a base of 100, which s then scales by the HP
    // lost. A living poisoned unit loses at least 1.
    return std::max(truncated(std::sqrt(product) * 5.0f * s), 1);
}

int32_t Unit::autoRecovery() const
{
    if (!isAlive()) {
        return 0;
    }
    const int32_t level = passives.levelOf(kAutoRecovery);
    // Resist raises the healing: with 500 HP and level 5, a Resist of 0 gives 25 and one of 100
    // gives 50.
    const float f = (static_cast<float>(battleValues.Resist) + 100.0f) / 100.0f * static_cast<float>(level) / 100.0f;
    int32_t amount = truncated(static_cast<float>(member->status.HP) * f);
    // A factor too small for a whole point still heals 1, while level 0 leaves the factor, and so
    // the amount, at 0.
    if (f != 0.0f) {
        amount = std::max(amount, 1);
    }
    return std::min(amount, kMostRecovered);
}

void Unit::endTurn()
{
    if (chargeTurns <= 0) {
        reserved.clear();
    }
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        // Four fifths, truncated toward zero: +5 runs 4, 3, 2, 1, 0.
        modifiers[i] = static_cast<int32_t>(int64_t(modifiers[i]) * 4 / 5);
        // The count stops at 0 on its own, whatever is left of the modifier: +20 runs 16, 12, 9
        // and still stands at 9 when its three turns are over.
        if (modifierTurns[i] != 0) {
            --modifierTurns[i];
        }
    }
    states.decay();
}
