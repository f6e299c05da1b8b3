#pragma once

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Ability.h"

#include <cstdint>

// What the plain player of battle-sim and of the whole-game story runs
// goes by: a member below half its HP is worth a heal, and a heal is a
// support ability with a power.
namespace PlainPlayer {

constexpr float kHurt = 0.5f;
// The weapon slots whose lists a member's commands come from.
constexpr int32_t kWeaponSlots = 3;

inline bool heals(const Database::Ability& ability)
{
    return ability.type == Database::Ability::kSupportType &&
           (ability.power.statusPercent > 0 || ability.power.constance > 0);
}

// A living unit of the side is below half its HP.
inline bool anyHurt(const Battle& battle, int32_t side)
{
    for (List<Unit>::Iterator i(battle.units); !i.atEnd(); i.next()) {
        const Unit& unit = *i.current();
        if (unit.side == side && unit.isAlive() && unit.hpRatio() < kHurt) {
            return true;
        }
    }
    return false;
}

} // namespace PlainPlayer
