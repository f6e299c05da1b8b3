#pragma once

#include "picture/container/Container.h"

class BattleAction;

namespace Effect {
namespace Bank {

// Plays the picture's animation "main" over the model of every unit an
// action did not miss, all from the same frame.
class AnimationLauncher {
public:
    AnimationLauncher() = default;
    virtual ~AnimationLauncher() = default;
    AnimationLauncher(const AnimationLauncher&) = delete;
    AnimationLauncher& operator=(const AnimationLauncher&) = delete;

    // Nothing, with a log line, when the picture has no "main".
    void launch(BattleAction& action);

    Picture::Container pictures;
};

// The needle's flash over the units it struck.
class Flash : public AnimationLauncher {
public:
    static constexpr const char* kPath = "src/picture/animation/animation/フラッシュ.txt";

    Flash();
};

} // namespace Bank
} // namespace Effect
