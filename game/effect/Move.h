#pragma once

#include "effect/Module.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class Unit;

namespace Effect {
namespace Module {

// A unit walking, in a lifted arc when given a height: home to its own cell,
// or up to a target, stopping short of it by the pull's share of the two
// sizes. Busy for duration frames, the last one at the destination; the
// feet raise dust on every second frame near the ground.
class Move : public Module {
public:
    // The walk home, which ends in a scramble.
    Move(Unit& unit, float height, int32_t duration);
    // The walk to a target, turned toward it; the destination follows the
    // target as it moves.
    Move(Unit& unit, Unit& target, float height, int32_t duration, float pull);

    int32_t step() override;

    Unit* unit;
    // Null for the walk home.
    Unit* target;
    float pull;
    Tarvik::Math::Vector3 destination;
    // The unit's bottom point on the first step.
    Tarvik::Math::Vector3 start;
    int32_t frame;
    int32_t duration;
    float height;
    bool turn;
    bool scramble;
};

} // namespace Module
} // namespace Effect
