// What the database asks of the battle, which is not built yet: the unit
// queries that only a battle in progress asks, never while loading.

#include "foundation/database/Services.h"

namespace DatabaseServices {

float unitHpRatio(const Unit&)
{
    return 0.0f;
}

bool unitIsActive(const Unit&)
{
    return false;
}

int32_t unitMemberLevel(const Unit&)
{
    return 0;
}

} // namespace DatabaseServices
