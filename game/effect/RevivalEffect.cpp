#include "battle/BattleEffects.h"
#include "battle/Unit.h"
#include "effect/RevivalBank.h"

// Alone in its object library (game_effect_revival), so that a program with
// its own revival links without this one.
void BattleEffects::playRevival(Unit& unit)
{
    if (unit.instance) {
        Effect::Bank::Revival().play(unit);
    }
}
