/*
 * Answers which cells an ability may be aimed at and which it hits, by setting flags in one flat
 * array over both sides. markSelectable and markArea each start from a cleared map and build the
 * answer from smaller marking steps that only add cells. collectUnits then turns the marked cells
 * into units, so it has to come after one of them.
 */
#include "battle/TargetMap.h"

#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Ability.h"
#include "member/FormationGrid.h"

TargetMap::TargetMap(const Battle& battle) : mCells(), mBattle(battle)
{
    clear();
}

void TargetMap::clear()
{
    for (bool& flag : mCells) {
        flag = false;
    }
}

void TargetMap::clearSide(int32_t side)
{
    for (int32_t i = 0; i < kCellsPerSide; ++i) {
        mCells[side * kCellsPerSide + i] = false;
    }
}

void TargetMap::markSide(int32_t side)
{
    for (int32_t i = 0; i < kCellsPerSide; ++i) {
        mCells[side * kCellsPerSide + i] = true;
    }
}

// The grid is built from the battle at each call, so the front follows the units as they stand
// now. Cells already marked stay marked.
void TargetMap::markFront(int32_t side)
{
    const FormationGrid grid = FormationGrid::build(mBattle, side);
    for (int32_t x = 0; x < kRows; ++x) {
        for (int32_t y = 0; y < kColumns; ++y) {
            if (grid.isFront(x, y)) {
                cell(side, x, y) = true;
            }
        }
    }
}

void TargetMap::markIfInside(int32_t side, int32_t x, int32_t y)
{
    if (FormationGrid::isInside(x, y)) {
        cell(side, x, y) = true;
    }
}

void TargetMap::markReach(int32_t side, int32_t x, int32_t y, int32_t reach)
{
    clear();
    switch (reach) {
    // Written without a range check, unlike the area cells, so the given cell must lie inside the
    // field.
    case kReachSelf:
        cell(side, x, y) = true;
        break;
    case kReachClose:
        markFront(1 - side);
        markSide(side);
        break;
    case kReachFar:
        markSide(0);
        markSide(1);
        break;
    default:
        break;
    }
}

void TargetMap::markSelectable(const Unit& actor, const Database::Ability& ability)
{
    if (!ability.active) {
        clear();
        cell(actor.side, actor.x, actor.y) = true;
        return;
    }
    markReach(actor.side, actor.x, actor.y, ability.range);
    // The reach may cover both sides, and this drops the wrong one. For an attack of close reach
    // from side 0, the front of side 1 and all of side 0 are marked, and clearing side 0 leaves
    // just the enemy front.
    clearSide(ability.type == Database::Ability::kSupportType ? 1 - actor.side : actor.side);
}

void TargetMap::markArea(int32_t side, int32_t x, int32_t y, int32_t area)
{
    clear();
    switch (area) {
    case kAreaSingle:
        markIfInside(side, x, y);
        break;
    case kAreaRow:
        for (int32_t j = 0; j < kColumns; ++j) {
            markIfInside(side, x, j);
        }
        break;
    // Three full columns centred on the aimed one. At the edge, y 0 asks for columns -1 to 1 and
    // keeps two of them, 6 cells instead of 9.
    case kAreaColumns:
        for (int32_t j = y - 1; j <= y + 1; ++j) {
            for (int32_t r = 0; r < kRows; ++r) {
                markIfInside(side, r, j);
            }
        }
        break;
    case kAreaCircle:
        for (int32_t r = x - 1; r <= x + 1; ++r) {
            for (int32_t j = y - 1; j <= y + 1; ++j) {
                markIfInside(side, r, j);
            }
        }
        break;
    case kAreaFront:
        markFront(side);
        break;
    // The aimed cell on its own side, plus the front of the side facing it.
    case kAreaSelfDestruct:
        markIfInside(side, x, y);
        markFront(1 - side);
        break;
    case kAreaSide:
        markSide(side);
        break;
    case kAreaAll:
        markSide(0);
        markSide(1);
        break;
    default:
        break;
    }
}

void TargetMap::collectUnits(Units& out, bool aliveOnly) const
{
    out.clear();
    for (List<Unit>::Iterator i(mBattle.units); !i.atEnd(); i.next()) {
        Unit* unit = i.current();
        // The position is tested before the flag is read, since cell would index outside its
        // side's block for a unit off the grid.
        if (!FormationGrid::isInside(unit->x, unit->y) || !cell(unit->side, unit->x, unit->y)) {
            continue;
        }
        if (unit->isAlive() || !aliveOnly) {
            out.push_back(unit);
        }
    }
}

// Cells are 64 units apart: side 1, row 1, column 2 gives x -128 and y 32.
void cellToWorld(Tarvik::Math::Vector3& out, int32_t side, int32_t x, int32_t y)
{
    const float depth = static_cast<float>(x * 64 + 64);
    out = Tarvik::Math::Vector3(side == 1 ? -depth : depth, static_cast<float>(y * 64 - 96), 0.0f);
}
