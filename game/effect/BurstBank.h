#pragma once

#include "picture/container/Container.h"

#include <cstdint>

class BattleAction;

namespace Effect {
namespace Bank {

// A small explosion thrown apart on the units an action struck.
class Burst {
public:
    static constexpr const char* kPath = "src/picture/animation/bank/小爆発.txt";
    static constexpr int32_t kPieces = 4;

    Burst();
    Burst(const Burst&) = delete;
    Burst& operator=(const Burst&) = delete;

    // Four pieces of the picture's first model on every target of the
    // action, missed or struck, in the target list's order, flying off at
    // random and slowing by a tenth a frame, starting after the delay
    // (frames). Nothing, with a log line, when the picture has no model.
    // Returns the number of targets.
    int32_t burst(BattleAction& action, float delay);

    Picture::Container pictures;
};

} // namespace Bank
} // namespace Effect
