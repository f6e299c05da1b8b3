#pragma once

#include "effect/Module.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

namespace Picture {
class Instance;
}

namespace Effect {
namespace Module {

// Carries an instance of the battle's pool from where it stands to a point,
// in a lifted arc when given a height: it moves on duration + 1 frames and
// is busy throughout. It ends early once the pool has given the slot to
// another instance.
class Bring : public Module {
public:
    Bring(Picture::Instance& instance, int32_t duration, const Tarvik::Math::Vector3& end, float height);

    int32_t step() override;

    Picture::Instance* instance;
    int32_t serial;
    int32_t duration;
    float height;
    int32_t frame;
    // The instance's world position at construction.
    Tarvik::Math::Vector3 start;
    Tarvik::Math::Vector3 end;
};

} // namespace Module
} // namespace Effect
