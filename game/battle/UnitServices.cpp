#include "battle/Member.h"
#include "battle/Unit.h"
#include "foundation/database/Services.h"

// The units' answers to the automatic triggers of the database.

float DatabaseServices::unitHpRatio(const Unit& unit)
{
    return unit.hpRatio();
}

bool DatabaseServices::unitIsActive(const Unit& unit)
{
    return unit.canAct();
}

int32_t DatabaseServices::unitMemberLevel(const Unit& unit)
{
    return unit.member->level();
}
