#include "battle/BattleFrame.h"
#include "battle/Unit.h"

#include "Tarvik/Base/DebugStream.h"

// The battle's frame is not built yet: no battle runs in the game, so its
// scripts and defeat animations have nowhere to go. The frame
// replaces this file with its own definitions.
namespace {

void tellOnce()
{
    static bool told = false;
    if (!told) {
        told = true;
        gDebugStream << "Battle : the battle frame is not in this game yet" << Tarvik::endl;
    }
}

} // namespace

void BattleFrame::startEvents(Battle&)
{
    tellOnce();
}

void BattleFrame::takeFallen(Battle&, Unit* unit)
{
    tellOnce();
    delete unit;
}
