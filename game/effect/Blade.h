#pragma once

#include "effect/SlashBank.h"
#include "effect/Cast.h"

#include <cstdint>

namespace Effect {

// ブレード: the caster glides forward and swings; at frame 16 a cut is drawn
// on its first target, at 24 the hit lands, at 32 the caster walks home and
// the results show; the cast is done at frame 49.
class Blade : public Cast {
public:
    static constexpr int32_t kCutFrame = 16;
    static constexpr int32_t kHitFrame = 24;
    static constexpr int32_t kResultFrame = 32;
    static constexpr int32_t kLastFrame = 48;

    Bank::Blade blade;

protected:
    void step() override;
};

} // namespace Effect
