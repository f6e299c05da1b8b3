#pragma once

#include "database/Database.h"

#include <cstdint>

class Unit;

// One entry of a unit's queue of reserved actions: the ability the unit will
// use, through which weapon slot, at which cell. One reservation may make
// several entries (repeats); only the first of them pays the ability's cost.
class ReservedAction {
public:
    Unit* unit = nullptr;
    // 0..2, or another value for none.
    int32_t weaponSlot = -1;
    const Database::Ability* ability = nullptr;
    int32_t targetSide = 0;
    int32_t targetX = 0;
    int32_t targetY = 0;
    bool first = false;
};
