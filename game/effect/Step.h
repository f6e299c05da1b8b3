#pragma once

#include "effect/Module.h"

#include <cstdint>

class Unit;

namespace Effect {
namespace Module {

// A hop of a unit along its own facing: it moves on duration + 1 frames,
// rising and falling back to the height it started at, and is busy
// throughout.
class Step : public Module {
public:
    // height and distance in the unit's local units; duration in frames.
    Step(Unit& unit, float height, float distance, int32_t duration);

    int32_t step() override;

    Unit* unit;
    int32_t duration;
    int32_t frame;
    float height;
    float distance;
};

} // namespace Module
} // namespace Effect
