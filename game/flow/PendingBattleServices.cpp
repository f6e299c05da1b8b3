#include "battle/Member.h"
#include "foundation/database/Services.h"

// What the lower layers ask of the battle, which is not built yet. No battle
// runs, so no unit exists for the database's automatic triggers to ask
// about, and no menu shows a member's panel; the battle layer replaces this
// file with the unit's and the member's own answers.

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

void Member::drawPanel(int32_t, int32_t, bool, bool) const {}
