#pragma once

#include "foundation/text/String.h"

#include <cstdint>

class Unit;

// A unit announcing what it prepares: while it waits first in the battle's
// queue the fight holds, the camera turns to the unit and its notice slides
// in.
class BattleMessage {
public:
    // Frames the battle holds for one message, after its first.
    static constexpr int32_t kFrames = 120;

    BattleMessage(Unit& speaker, const char* message);

    // One frame; 1 when done. The notice goes up in the first frame.
    int32_t update();

    // Not owned.
    Unit* unit;
    String text;
    int32_t count;
};
