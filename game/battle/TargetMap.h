#pragma once

#include "database/Database.h"
#include "foundation/containers/List.h"

#include "Tarvik/Math/Vector.h"

#include <cstdint>
#include <vector>

class Battle;
class Unit;

// Marked cells over both fields of a battle, three rows by five columns per
// side: the cells an ability may be aimed at (its reach) or the cells it
// hits (its area). A throw-away value made on the stack, filled and read in
// one call; every query rebuilds it from the current units.
class TargetMap {
public:
    enum Reach : int32_t { kReachSelf = 0, kReachClose = 1, kReachFar = 2 };
    enum Area : int32_t {
        kAreaNone = 0,
        kAreaSingle = 1,
        kAreaRow = 2,
        kAreaColumns = 3,
        kAreaCircle = 4,
        kAreaFront = 5,
        kAreaSelfDestruct = 6,
        kAreaSide = 7,
        kAreaAll = 8,
    };
    static constexpr int32_t kSides = 2;
    static constexpr int32_t kRows = 3;
    static constexpr int32_t kColumns = 5;
    static constexpr int32_t kCellsPerSide = kRows * kColumns;

    using Units = std::vector<Unit*>;

    // Every cell clear.
    explicit TargetMap(const Battle& battle);

    // No range check: callers pass cells inside the fields.
    bool& cell(int32_t side, int32_t x, int32_t y) { return mCells[side * kCellsPerSide + x * kColumns + y]; }
    bool cell(int32_t side, int32_t x, int32_t y) const { return mCells[side * kCellsPerSide + x * kColumns + y]; }

    void clear();
    void clearSide(int32_t side);
    void markSide(int32_t side);
    // After clearing: the cell itself (0), the other side's front cells and
    // every cell of the own side (1), or every cell (2).
    void markReach(int32_t side, int32_t x, int32_t y, int32_t reach);
    // The cells the actor may aim the ability at: by its reach, on the other
    // side for an attack and the own side for a support; only the actor's
    // own cell for an ability that is not active.
    void markSelectable(const Unit& actor, const Database::Ability& ability);
    // After clearing: the cells an ability of that area hits when aimed at
    // the cell; cells outside the field are skipped.
    void markArea(int32_t side, int32_t x, int32_t y, int32_t area);
    // The battle's units on marked cells, in its list order; down ones too
    // unless aliveOnly.
    void collectUnits(Units& out, bool aliveOnly) const;

private:
    // The cells of the side that no living unit of that side shelters.
    void markFront(int32_t side);
    void markIfInside(int32_t side, int32_t x, int32_t y);

    bool mCells[kSides * kCellsPerSide];
    const Battle& mBattle;
};

// The scene position of a cell, game units: the party stands at x 64, 128,
// 192 from the front row back, the enemies mirrored; the columns lie at
// y -96 to 160 on both sides.
void cellToWorld(Tarvik::Math::Vector3& out, int32_t side, int32_t x, int32_t y);
