#include "effect/Laser.h"

#include "battle/Unit.h"
#include "effect/Line.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"

#include "Tarvik/Base/DebugStream.h"

#include <string>

namespace Effect {

Laser::Laser()
{
    pictures.load(kPicturePath);
}

Picture::Model* Laser::modelAt(int32_t i) const
{
    Picture::Model* model = pictures.model(i);
    if (!model) {
        gDebugStream << "Effect : " << kPicturePath << " has no model " << std::to_string(i) << Tarvik::endl;
    }
    return model;
}

// An area with nobody in it gives the beam no one to reach: the charge
// gathers toward the chosen cell, no beam fires, and the timeline is the
// same.
void Laser::step()
{
    if (frame == 0) {
        faceTargets();
        caster->playMagic();
    }
    if (frame == kChargeFrame) {
        if (Picture::Model* model = modelAt(1)) {
            Picture::Instance* charge = pool().create(model, 0);
            charge->position.setValue(casterPosition());
            charge->updateWorld();
            charge->aimAt(firstTargetPosition());
        }
        playSound("charge");
    }
    if (frame == kFireFrame) {
        playSound(0);
        Unit* target = firstTarget();
        Picture::Model* model = target ? modelAt(0) : nullptr;
        if (model) {
            addModule(new Module::Line(model, *caster, *target));
        }
    }
    if (frame == kHitFrame) {
        playHitMotions();
        hitParticles(16);
    }
    if (frame == kResultFrame) {
        showResults();
    }
    if (frame > kLastFrame) {
        state = kDone;
    }
}

} // namespace Effect
