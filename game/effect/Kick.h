#pragma once

#include "effect/Cast.h"

#include <cstdint>

namespace Effect {

// キック: the caster leaps at its first target, strikes at frame 20 with
// sparks and a thud when something landed, and walks home; the results show
// at frame 32 and the cast is done at frame 53.
class Kick : public Cast {
public:
    static constexpr int32_t kStrikeFrame = 20;
    static constexpr int32_t kResultFrame = 32;
    static constexpr int32_t kLastFrame = 52;

protected:
    void step() override;
};

} // namespace Effect
