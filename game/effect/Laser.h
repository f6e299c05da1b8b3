#pragma once

#include "effect/Cast.h"
#include "picture/container/Container.h"

#include <cstdint>

namespace Effect {

// レーザー: the caster faces its first target and raises its hands; at
// frame 16 light gathers before it, at 32 the beam fires from the caster to
// the target, at 48 it strikes; the results show at frame 64 and the cast is
// done at frame 97 (later while the beam still burns).
class Laser : public Cast {
public:
    static constexpr const char* kPicturePath = "src/picture/animation/レーザー.txt";
    static constexpr int32_t kChargeFrame = 16;
    static constexpr int32_t kFireFrame = 32;
    static constexpr int32_t kHitFrame = 48;
    static constexpr int32_t kResultFrame = 64;
    static constexpr int32_t kLastFrame = 96;

    Laser();

    // Model 0 the beam, model 1 the charge.
    Picture::Container pictures;

protected:
    void step() override;

private:
    // Model i of the pictures; null, said in the log, when there is none.
    Picture::Model* modelAt(int32_t i) const;
};

} // namespace Effect
