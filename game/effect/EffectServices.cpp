/*
 * Forwards the battle's request for a cast, null result included.
 */
#include "battle/BattleEffects.h"
#include "effect/Cast.h"

BattleEffects::Cast* BattleEffects::createCast(BattleAction& action)
{
    return Effect::Cast::create(action);
}
