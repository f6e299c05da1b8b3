#include "effect/Blade.h"

#include "battle/Unit.h"
#include "effect/Move.h"

namespace Effect {

// Without a target (an empty area) there is nothing to cut: the caster
// swings at the air, walks back from its glide, and the timeline is the
// same.
void Blade::step()
{
    if (frame == 0) {
        addStep(0.0f, 16.0f, 8);
        caster->playSwing();
        focusTargets();
    }
    if (frame == kCutFrame) {
        if (Unit* target = firstTarget()) {
            blade.slash(*target, *caster);
        }
    }
    if (frame == kHitFrame) {
        playHitMotions();
        hitMarks();
        if (anyLanded()) {
            playSound(0);
        }
    }
    if (frame == kResultFrame) {
        addModule(new Module::Move(*caster, 32.0f, 30));
        showResults();
    }
    if (frame > kLastFrame) {
        state = kDone;
    }
}

} // namespace Effect
