#pragma once

#include "effect/BurstBank.h"
#include "effect/FlashBank.h"
#include "effect/Cast.h"
#include "picture/container/Container.h"

#include <cstdint>
#include <vector>

namespace Picture {
class Instance;
}

namespace Effect {

// 針: the caster hops and throws fifteen needles, one every second frame
// from 18 to 46, each flying 24 frames to a point in front of the targets
// with a sound of its own; at 48 the targets flash and the caster walks
// home; at 80 the needles burst, and the results show; the cast is done at
// frame 97.
class Needle : public Cast {
public:
    static constexpr const char* kPicturePath = "src/picture/animation/針.txt";
    static constexpr int32_t kFirstThrow = 18;
    static constexpr int32_t kLastThrow = 46;
    static constexpr int32_t kFlashFrame = 48;
    static constexpr int32_t kResultFrame = 80;
    static constexpr int32_t kLastFrame = 96;

    Needle();

    Picture::Container pictures;
    Bank::Burst burst;
    Bank::Flash flash;
    // A needle in flight, from its throw to the burst; the battle's pool
    // holds it, and may have given its slot to another picture by then.
    struct Thrown {
        Picture::Instance* instance;
        int32_t serial;
    };
    std::vector<Thrown> needles;

protected:
    void step() override;

private:
    void throwNeedle();
};

} // namespace Effect
