#pragma once

#include "effect/Cast.h"
#include "picture/container/Container.h"

#include <cstdint>

namespace Effect {

// ＳＰ回復: four rings of the recovery picture rise over the caster, 8 frames
// apart, with its sound; the results show at frame 32 and the cast is done
// on the next.
class ChargeSP : public Cast {
public:
    static constexpr const char* kPicturePath = "src/picture/animation/SP回復.txt";
    static constexpr int32_t kResultFrame = 32;
    static constexpr int32_t kRings = 4;
    static constexpr int32_t kRingGap = 8;

    ChargeSP();

    Picture::Container pictures;

protected:
    void step() override;
};

} // namespace Effect
