#include "member/Member.h"

// The defense box, the EP gauge and the figure of a member, which the battle
// layer draws; these tests show none (the panels come with the play state's
// doubles).
void Member::drawDefense(int32_t, int32_t) const
{
}

void Member::drawEP(int32_t, int32_t) const
{
}

void Member::drawModel(int32_t, int32_t) const
{
}
