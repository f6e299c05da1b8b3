#include "battle/Unit.h"
#include "database/Services.h"
#include "member/Member.h"

// The units' answers to the automatic triggers of the database, which hold
// a unit as the handle Unit::triggerHandle makes of it.

namespace {

const Unit& unitOf(const DatabaseServices::UnitHandle& handle)
{
    return reinterpret_cast<const Unit&>(handle);
}

} // namespace

float DatabaseServices::unitHpRatio(const UnitHandle& unit)
{
    return unitOf(unit).hpRatio();
}

bool DatabaseServices::unitIsActive(const UnitHandle& unit)
{
    return unitOf(unit).canAct();
}

int32_t DatabaseServices::unitMemberLevel(const UnitHandle& unit)
{
    return unitOf(unit).member->level();
}
