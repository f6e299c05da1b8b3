/*
 * Moves a unit along a line, with an optional hop, either home to its cell or up to a target. Each
 * step works out the feet's place from the frame count, so the path does not drift, and raises
 * dust while the feet are near the ground.
 */
#include "effect/Move.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "effect/EffectPictures.h"
#include "picture/instance/Instance.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"

using Tarvik::Math::Vector3;

namespace Effect {
namespace Module {

namespace {

// A puff where the unit's feet touch the ground.
void raiseDust(const Unit& unit, const Vector3& feet)
{
    Picture::Model* model = battleModel("土煙", "main");
    if (!model) {
        return;
    }
    Vector3 offset;
    GameRandom::instance()->pointInDisc(offset, unit.size() / 4.0f);
    Vector3 at = feet;
    at += offset;
    Picture::Instance* puff = unit.battle->pool.create(model, 0);
    puff->position.setValue(at);
    puff->scale.setValueAll(unit.scale());
}

} // namespace

Move::Move(Unit& unit, float height, int32_t duration)
    : unit(&unit), target(nullptr), pull(0.0f), destination(unit.cellPosition()), start(0.0f), frame(0),
      duration(duration), height(height), turn(false), scramble(true)
{
    unit.playWalk();
}

Move::Move(Unit& unit, Unit& target, float height, int32_t duration, float pull)
    : unit(&unit), target(&target), pull(pull), destination(0.0f), start(0.0f), frame(0), duration(duration),
      height(height), turn(true), scramble(false)
{
    unit.playWalk();
}

int32_t Move::step()
{
    // Read on the first step, not in the constructor, so a delayed move starts from where the unit
    // then stands.
    if (frame == 0) {
        start = unit->bottomPoint();
    }
    ++frame;
    if (frame == duration && scramble) {
        unit->playScramble();
    }
    // A duration of 20 gives 20 busy steps, the last one arriving at t = 1, and the 21st finishes.
    if (frame > duration) {
        return kFinished;
    }
    if (target) {
        // Read again each frame, so a moving target is followed.
        destination = target->bottomPoint();
        Vector3 away;
        away.setSub(start, destination);
        // Starting on the target's own feet there is no side to stop on:
        // the walk ends there.
        if (away.squareLength() > 0.0f) {
            away.normalize();
            // Sizes 40 and 60 with a pull of 0.5 stop the unit 25 short of the target's feet.
            destination.madd(away, (unit->size() + target->size()) * pull / 2.0f);
        }
    }
    if (turn) {
        unit->turnToward(destination);
    }
    const float t = static_cast<float>(frame) / static_cast<float>(duration);
    Vector3 feet;
    GameMath::lerpVector(feet, t, start, destination);
    if (height != 0.0f) {
        // A parabola: zero at both ends and exactly the height at t = 0.5.
        feet.z += 4.0f * t * (1.0f - t) * height;
    }
    unit->moveTo(feet);
    unit->instance->updateWorld();
    if (frame % 2 == 0 && feet.z < 1.0f) {
        raiseDust(*unit, feet);
    }
    return kBusy;
}

} // namespace Module
} // namespace Effect
