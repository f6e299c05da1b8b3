/*
 * Builds a pair of fire wings out of pooled flames, all created within one call. play works out
 * the upper and lower edge of every ring in the unit's local space, and fireCluster scatters
 * flames round points between them. Nothing here is stepped afterwards: the start times alone make
 * the wings spread.
 */
#include "effect/RevivalBank.h"

#include "battle/Unit.h"
#include "database/BattlePictures.h"
#include "database/Database.h"
#include "effect/EffectPictures.h"
#include "interface/sound/SoundEffect.h"
#include "picture/instance/Instance.h"
#include "picture/instance/InstancePool.h"
#include "picture/math/GameMath.h"
#include "picture/random/GameRandom.h"

using Tarvik::Math::Vector3;

namespace Effect {
namespace Bank {

namespace {

constexpr float kScatter = 16.0f;

// Unlogged: play has reported a missing flame once already.
Picture::Model* flame()
{
    Database::LazyPicture* picture = Database::instance()->battlePictures().find("炎");
    return picture ? picture->model("main") : nullptr;
}

} // namespace

void Revival::play(Unit& unit)
{
    if (battleModel("炎", "main")) {
        Picture::InstancePool& pool = *unit.instance->pool();
        for (int32_t i = 0; i < kRings; ++i) {
            // a runs from 0 to 7/8. Ring 4 has a = 0.5, so its upper point is (-0.75, 3, 1.5) and
            // its lower one has z = 2 * 0.125 = 0.25; at ring 0 both edges meet.
            const float a = static_cast<float>(i) / static_cast<float>(kRings);
            for (int32_t side = 0; side < 2; ++side) {
                // Unit-local, in half sizes: negative x lies behind the unit.
                Vector3 s(-0.5f - 0.5f * a, 6.0f * a, 3.0f * a);
                if (side == 1) {
                    s.y = -s.y;
                }
                const Vector3 upper = unit.localPoint(s);
                s.z = 2.0f * a * a * a;
                const Vector3 lower = unit.localPoint(s);
                for (int32_t k = 0; k < kClustersPerSide; ++k) {
                    Vector3 p;
                    // k / 2 gives 0, 0.5 and 1: both edges and the middle. The divisor is
                    // kClustersPerSide - 1 and has to change with it.
                    GameMath::lerpVector(p, static_cast<float>(k) / 2.0f, upper, lower);
                    fireCluster(pool, p, kRingFrames * static_cast<float>(i));
                }
            }
        }
    }
    if (SoundEffect* sound = battleSound("トレミカ")) {
        sound->play(0);
    }
}

void Revival::fireCluster(Picture::InstancePool& pool, const Vector3& point, float delay)
{
    Picture::Model* model = flame();
    if (!model) {
        return;
    }
    for (int32_t n = 0; n < kFlamesPerCluster; ++n) {
        Vector3 offset;
        GameRandom::instance()->pointInDisc(offset, kScatter);
        Vector3 at = point;
        at += offset;
        Picture::Instance* fire = pool.create(model, 0);
        fire->position.setValue(at);
        // The wait is a time below zero: ring 3 has a delay of 12, so its last flame, n = 5,
        // starts at -12 - 10 = -22.
        fire->setTime(-delay - kFlameFrames * static_cast<float>(n));
    }
}

} // namespace Bank
} // namespace Effect
