#include "effect/ChargeSP.h"

#include "effect/EffectPictures.h"
#include "picture/instance/Instance.h"

namespace Effect {

ChargeSP::ChargeSP()
{
    pictures.load(kPicturePath);
}

void ChargeSP::step()
{
    if (frame == 0) {
        // A picture without "main" shows no rings rather than empty slots
        // that would never be freed.
        Picture::Model* ring = modelNamed(pictures, "main", kPicturePath);
        for (int32_t i = 0; ring && i < kRings; ++i) {
            spawnAt(*caster, ring)->setTime(static_cast<float>(-kRingGap * i));
        }
        playSound(0);
    }
    if (frame == kResultFrame) {
        showResults();
    }
    if (frame > kResultFrame) {
        state = kDone;
    }
}

} // namespace Effect
