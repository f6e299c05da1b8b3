#pragma once

#include "effect/Cast.h"

#include <cstdint>

namespace Effect {

// The plain cast of every animation without a script of its own: the
// caster strikes, the camera looks between it and its targets, the results
// show at frame 16 and the cast is done at frame 60. It never reports its
// results as shown, so the next cast of the batch waits until it is done.
class Dummy : public Cast {
public:
    static constexpr int32_t kResultFrame = 16;
    static constexpr int32_t kDoneFrame = 60;

protected:
    void step() override;
};

} // namespace Effect
