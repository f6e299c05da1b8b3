#pragma once

class Unit;

// What the battle asks of the skill effects, which stand beside it and
// build on its units: declared here, defined by the effect layer.
namespace BattleEffects {

// The fire wings behind a unit that rises again, and the revival sound.
void playRevival(Unit& unit);

} // namespace BattleEffects
