#include "effect/Kick.h"

#include "effect/Move.h"

namespace Effect {

// An area with nobody in it has no one to leap at: the caster stays and
// strikes the air, and the timeline is the same.
void Kick::step()
{
    if (frame == 0) {
        faceTargets();
        if (Unit* target = firstTarget()) {
            addModule(new Module::Move(*caster, *target, 20.0f, kStrikeFrame, 0.5f));
        }
    }
    if (frame == kStrikeFrame) {
        playHitMotions();
        if (firstTarget()) {
            addModule(new Module::Move(*caster, 64.0f, 32));
        }
        if (anyLanded()) {
            hitParticles(16);
            playSound(0);
        }
    }
    if (frame == kResultFrame) {
        showResults();
    }
    if (frame > kLastFrame) {
        state = kDone;
    }
}

} // namespace Effect
