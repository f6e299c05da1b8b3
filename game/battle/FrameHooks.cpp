#include "battle/Battle.h"
#include "battle/BattleFrame.h"

// The battle's logic reaches its frame through these two, kept apart from
// the frame itself so that the logic's own tests can stand in for them.
void BattleFrame::startEvents(Battle& battle)
{
    battle.startEvents();
}

void BattleFrame::takeFallen(Battle& battle, Unit* unit)
{
    battle.defeats.add(unit);
}
