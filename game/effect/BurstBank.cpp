/*
 * Spawns a few copies of one model on each of an action's targets and gives each a random
 * velocity, damping and a delayed start. The pictures are loaded once, at construction, and serve
 * every later burst.
 */
#include "effect/BurstBank.h"

#include "battle/BattleAction.h"
#include "battle/Unit.h"
#include "picture/instance/Instance.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Base/DebugStream.h"

namespace Effect {
namespace Bank {

namespace {

constexpr float kSpeed = 12.0f;
constexpr float kDamping = 0.9f;

} // namespace

Burst::Burst()
{
    pictures.load(kPath);
}

int32_t Burst::burst(BattleAction& action, float delay)
{
    const int32_t count = static_cast<int32_t>(action.targets.size());
    Picture::Model* model = pictures.model(0);
    if (!model) {
        gDebugStream << "Effect : " << kPath << " has no model" << Tarvik::endl;
        return count;
    }
    for (const Unit* target : action.targets) {
        for (int32_t n = 0; n < kPieces; ++n) {
            Picture::Instance* piece = target->spawnAt(model);
            Tarvik::Math::Vector3 velocity;
            // The ball grows with the target: at scale 2 its radius is 24 instead of 12.
            GameRandom::instance()->pointInBall(velocity, kSpeed * target->scale());
            piece->position.setVelocity(velocity);
            piece->position.setDamping(kDamping);
            // A delay of 10 starts the piece at time -10.
            piece->setTime(-delay);
        }
    }
    return count;
}

} // namespace Bank
} // namespace Effect
