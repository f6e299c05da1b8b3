/*
 * Runs one cast by comparing the frame count with fixed marks. While the throws last, throwNeedle
 * makes a held picture in the shared pool, gives its flight to a Bring module and notes it with
 * its serial. The result frame goes through those notes to release the needles before the burst
 * and the results.
 */
#include "effect/Needle.h"

#include "battle/Unit.h"
#include "effect/Bring.h"
#include "effect/Move.h"
#include "interface/sound/SoundEffect.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Base/DebugStream.h"

using Tarvik::Math::Vector3;

namespace Effect {

namespace {

constexpr float kSpread = 32.0f;
constexpr float kShortOfTargets = 16.0f;
constexpr int32_t kFlight = 24;

} // namespace

Needle::Needle()
{
    pictures.load(kPicturePath);
    if (!pictures.model(0)) {
        gDebugStream << "Effect : " << kPicturePath << " has no model 0; the needles are not thrown" << Tarvik::endl;
    }
}

void Needle::step()
{
    if (frame == 0) {
        caster->playAttack();
        addStep(16.0f, 16.0f, 8);
    }
    // The last needle leaves at 46 and flies 24 frames, so it arrives at 70, ahead of the result
    // frame at 80.
    if (frame >= kFirstThrow && frame <= kLastThrow && frame % 2 == 0) {
        throwNeedle();
    }
    if (frame == kFlashFrame) {
        playHitMotions();
        flash.launch(*action);
        addModule(new Module::Move(*caster, 32.0f, 30));
    }
    if (frame == kResultFrame) {
        playSound(1);
        for (const Thrown& needle : needles) {
            // A serial that no longer matches means the slot now shows another picture, which must
            // not be released here.
            if (needle.instance->serial() == needle.serial) {
                needle.instance->release();
            }
        }
        needles.clear();
        burst.burst(*action, 0.0f);
        showResults();
    }
    if (frame > kLastFrame) {
        state = kDone;
    }
}

// Each needle sounds on a voice of its own, so that they overlap.
void Needle::throwNeedle()
{
    Picture::Model* model = pictures.model(0);
    if (model) {
        // Released by this cast when they strike.
        Picture::Instance* needle = pool().create(model, 0);
        needle->setHeld(true);
        needle->position.setValue(casterPosition());
        Vector3 offset;
        GameRandom::instance()->pointInDisc(offset, kSpread);
        Vector3 aim;
        pointNearTargets(aim, offset.x, offset.y, kShortOfTargets);
        addModule(new Module::Bring(*needle, kFlight, aim, 0.0f));
        needle->aimAt(aim);
        needles.push_back({needle, needle->serial()});
    }
    // Outside the model test, so a throw is still heard when there is no picture to throw.
    if (SoundEffect* sound = findSound("main")) {
        sound->play(0, true);
    }
}

} // namespace Effect
