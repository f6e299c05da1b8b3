#include "effect/Step.h"

#include "battle/Unit.h"
#include "picture/instance/Instance.h"

#include "Tarvik/Math/Vector.h"

namespace Effect {
namespace Module {

Step::Step(Unit& unit, float height, float distance, int32_t duration)
    : unit(&unit), duration(duration), frame(0), height(height), distance(distance)
{
}

// The vertical speeds 4h/N - 8hn/N^2 over n = 0 .. N add up to nothing, so
// the unit lands where it took off.
int32_t Step::step()
{
    // A hop of no frames has no speeds to divide out: it is over at once.
    if (duration <= 0 || frame > duration) {
        return kFinished;
    }
    Picture::Instance& instance = *unit->instance;
    instance.updateWorld();
    const float n = static_cast<float>(frame);
    const float length = static_cast<float>(duration);
    const float rise = 4.0f * height / length - 8.0f * height * n / (length * length);
    const float forward = distance / length;
    instance.position.setValue(instance.localToWorld(Tarvik::Math::Vector3(forward, 0.0f, rise)));
    ++frame;
    return kBusy;
}

} // namespace Module
} // namespace Effect
