#include "foundation/database/Services.h"

// What the database asks of the battle's units, which are not built yet. No
// battle runs, so no unit exists for the database's automatic triggers to
// ask about; the battle layer replaces this file with the unit's own answers.

float DatabaseServices::unitHpRatio(const Unit&)
{
    return 1.0f;
}

bool DatabaseServices::unitIsActive(const Unit&)
{
    return true;
}

int32_t DatabaseServices::unitMemberLevel(const Unit&)
{
    return 0;
}
