#include "BattleFixture.h"

#include "battle/BattleFrame.h"

// The battle's frame, which the logic's tests stand in for: its event
// scripts are counted and the fallen enemies kept.
void BattleFrame::startEvents(Battle&)
{
    ++BattleDoubles::eventStarts();
}

void BattleFrame::takeFallen(Battle&, Unit* unit)
{
    BattleDoubles::fallen().emplace_back(unit);
}
