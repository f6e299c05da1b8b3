#pragma once

#include "Tarvik/Math/Vector.h"

#include <cstdint>

class FieldSymbol;

namespace Nml {
class Element;
class NumberCheck;
} // namespace Nml

// The step a field symbol is making from one cell to the next, or the
// frames it still waits. A fresh motion has run its whole step (count 16 of
// time 8): it stands, and has not just arrived.
class SymbolMotion {
public:
    explicit SymbolMotion(FieldSymbol* owner) : owner(owner) {}
    SymbolMotion(const SymbolMotion&) = delete;
    SymbolMotion& operator=(const SymbolMotion&) = delete;

    // Waiting counts as moving: the symbol reads no command meanwhile.
    bool isMoving() const { return wait >= 1 || count < time; }
    // True on exactly the one frame on which a step ends.
    bool arrivedNow() const { return wait <= 0 && count == time; }

    // A step time below 1 takes one frame.
    void start(int32_t stepTime, int32_t fromX, int32_t fromY, int32_t toX, int32_t toY, bool jumping);
    // Adds frames to the wait, stopping at the largest count rather than
    // wrapping.
    void addWait(int32_t frames);
    // Once per frame: a frame of the wait, else a frame of the step. The
    // count stops at the largest int instead of wrapping round.
    void advance();
    // The point of the way from the start cell's centre to the goal cell's
    // (game units, the cells' heights included); a jump rises in an arc
    // 3 x time units high at half way. A cell outside the map counts as
    // the origin.
    Tarvik::Math::Vector3 position() const;

    // The "move" element. Read through the check: a step takes at least a
    // frame and counts from 0, and jump is 0 or 1; the cells are the field's
    // to check against its map. A wait below 0 counts as none: saves of a
    // game that queued negative waits hold one.
    void save(Nml::Element& element) const;
    void read(const Nml::Element& element, Nml::NumberCheck& check);

    FieldSymbol* owner;
    int32_t goalX = 0;
    int32_t goalY = 0;
    int32_t startX = 0;
    int32_t startY = 0;
    int32_t count = 16;
    int32_t time = 8;
    int32_t wait = 0;
    bool jump = false;
};
