#include "battle/BattleEffects.h"

#include "Tarvik/Base/DebugStream.h"

// The skill effects are not built yet: a reviving unit rises without its
// fire wings. The effect layer replaces this file with its revival bank.
void BattleEffects::playRevival(Unit&)
{
    static bool told = false;
    if (!told) {
        told = true;
        gDebugStream << "Battle : the revival effect is not in this game yet" << Tarvik::endl;
    }
}
