#include "effect/Dummy.h"

#include "battle/BattleAction.h"
#include "battle/Unit.h"

namespace Effect {

void Dummy::step()
{
    if (frame == 0) {
        caster->playAttack();
        focusBetween();
    }
    if (frame == kResultFrame) {
        // Shown, but the state stays running.
        action->showResults();
    }
    if (frame == kDoneFrame) {
        state = kDone;
    }
}

} // namespace Effect
