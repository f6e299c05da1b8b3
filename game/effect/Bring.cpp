#include "effect/Bring.h"

#include "picture/instance/Instance.h"
#include "picture/math/GameMath.h"

namespace Effect {
namespace Module {

Bring::Bring(Picture::Instance& instance, int32_t duration, const Tarvik::Math::Vector3& end, float height)
    : instance(&instance), serial(instance.serial()), duration(duration), height(height), frame(0), end(end)
{
    instance.updateWorld();
    start = instance.worldPosition();
}

int32_t Bring::step()
{
    // A flight of no frames is over at once, where the instance stands.
    if (duration <= 0 || instance->serial() != serial || frame > duration) {
        return kFinished;
    }
    const float t = static_cast<float>(frame) / static_cast<float>(duration);
    Tarvik::Math::Vector3 at;
    GameMath::lerpVector(at, t, start, end);
    at.z += 4.0f * t * (1.0f - t) * height;
    instance->position.setValue(at);
    ++frame;
    return kBusy;
}

} // namespace Module
} // namespace Effect
