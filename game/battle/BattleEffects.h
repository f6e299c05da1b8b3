#pragma once

#include <cstdint>

class BattleAction;
class Unit;

// What the battle asks of the skill effects, which stand above it and build
// on its units: declared here, defined by the effect layer (Effect::Cast
// derives from Cast; the two functions are game_effect_services' and
// game_effect_revival's).
namespace BattleEffects {

// The animated presentation of one resolved action, as the battle's Cast
// phase runs it (Effect::Cast, effect/Cast.h).
class Cast {
public:
    virtual ~Cast() = default;

    // The start module of the ability's effect kind; index is the action's
    // place in the Cast phase's batch.
    virtual void createStartModule(int32_t index) = 0;
    // One of the 16 frames of the camera's lead-in before a batch.
    virtual void leadIn() = 0;
    // 1 when there is no start module (or it has just finished), else its
    // code.
    virtual int32_t stepStartModule() = 0;
    virtual bool isSoundReady() const = 0;
    // One frame; 0 while running, 1 once the results are shown, 2 when done.
    virtual int32_t update() = 0;
};

// The cast of the action's ability (Effect::Cast::create), its sounds
// loaded; null for the animation "none".
Cast* createCast(BattleAction& action);

// The fire wings behind a unit that rises again, and the revival sound.
void playRevival(Unit& unit);

} // namespace BattleEffects
