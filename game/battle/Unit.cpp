/*
 * Builds and resets a unit, keeps its points within the member's limits, and answers simple
 * questions about its health, weapon and freedom to act. A reset leaves HP and SP far above any
 * real maximum, so recompute and then clampPoints must follow, as in the constructor.
 */
#include "battle/Unit.h"

#include "battle/Battle.h"
#include "database/Ability.h"
#include "member/FormationGrid.h"
#include "member/Member.h"
#include "picture/instance/Instance.h"

#include <algorithm>

namespace {

// The passive that lets a unit act while another holds state ID 302.
constexpr const char* kInitiate = "入門";

} // namespace

Unit::Unit(Member* unitMember, Battle* unitBattle)
    : hp(0), sp(0), side(unitMember->shell() ? 0 : 1), x(-1), y(-1), destroyEffect(0), weaponSlot(-1), chargeTurns(0),
      recoilTurns(0), member(unitMember), instance(nullptr), battle(unitBattle), commandCursor(0)
{
    if (battle) {
        ensureInstance();
    }
    reset();
    recompute();
    clampPoints();
}

Unit::~Unit()
{
    if (instance) {
        // The instance came from the battle's pool through ensureInstance, so it is released here,
        // not deleted.
        instance->release();
    }
}

void Unit::reset()
{
    hp = kFullPoints;
    sp = kFullPoints;
    weaponSlot = -1;
    chargeTurns = 0;
    recoilTurns = 0;
    commandCursor = 0;
    reserved.clear();
    states.clear();
    modifiers.clear();
}

void Unit::clampPoints()
{
    // The outer max comes last so that a negative maximum still ends at 0: HP 30 against a maximum
    // of -5 gives -5, then 0.
    hp = std::max(std::min(hp, member->status.HP), 0);
    sp = std::max(std::min(sp, member->status.SP), 0);
}

float Unit::hpRatio() const
{
    const int32_t maximum = member->status.HP;
    return maximum > 0 ? static_cast<float>(hp) / static_cast<float>(maximum) : 0.0f;
}

const Database::Tool* Unit::weaponInSlot(int32_t slot) const
{
    return slot >= 0 && slot < Member::kFirstArmourSlot ? member->equipment[slot] : nullptr;
}

bool Unit::matchesName(const char* text) const
{
    return member->name().equals(text) || nickName.equals(text);
}

bool Unit::isImmune(const Database::State& state) const
{
    return !isAlive() || defense.resists.has(&state);
}

bool Unit::isRear() const
{
    return FormationGrid::build(*battle, side).isRear(x, y);
}

bool Unit::canAct() const
{
    // Recoil stops only a unit with an empty queue; one that already holds a reservation may still
    // act.
    if (!isAlive() || (reserved.count() == 0 && recoilTurns > 0) || states.has102()) {
        return false;
    }
    // State ID 302 on any unit holds the others, except those that have a level of it themselves
    // or the passive.
    return !(battle && battle->anyUnitWithState302() && states.level302() == 0 && passives.levelOf(kInitiate) == 0);
}
