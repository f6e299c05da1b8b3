/*
 * Answers questions about a unit straight from the handle's public fields, which a test can fill
 * in.
 */
#include "SeamDoubles.h"

namespace DatabaseServices {

float unitHpRatio(const UnitHandle& unit)
{
    return unit.hpRatio;
}

bool unitIsActive(const UnitHandle& unit)
{
    return unit.active;
}

int32_t unitMemberLevel(const UnitHandle& unit)
{
    return unit.memberLevel;
}

} // namespace DatabaseServices
