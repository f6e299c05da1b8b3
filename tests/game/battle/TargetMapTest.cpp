/*
 * Checks which cells a TargetMap marks for an ability, for a range and for an area, then which
 * units are collected from the marked cells and where a cell lies in the world. Each map is turned
 * into text by pattern() and compared with a drawing that sides() puts together, so a failure
 * prints both fields as pictures. The enemies are placed before the marking, because the living
 * ones shelter the cells behind them from close attacks.
 */
#include "BattleFixture.h"

#include "battle/TargetMap.h"

namespace {

// The marked cells, side 0 then side 1, each side's rows 0 to 2 ('#' marked).
std::string pattern(const TargetMap& map)
{
    std::string text;
    for (int32_t side = 0; side < TargetMap::kSides; ++side) {
        for (int32_t x = 0; x < TargetMap::kRows; ++x) {
            for (int32_t y = 0; y < TargetMap::kColumns; ++y) {
                text += map.cell(side, x, y) ? '#' : '.';
            }
            // The last row and the last side get no separator, so the text has the form sides()
            // builds: two fields of 17 characters joined by a bar.
            text += x < TargetMap::kRows - 1 ? " " : "";
        }
        text += side == 0 ? " | " : "";
    }
    return text;
}

constexpr const char* kNone = "..... ..... .....";
constexpr const char* kWhole = "##### ##### #####";

std::string sides(const char* party, const char* enemies)
{
    return std::string(party) + " | " + enemies;
}

class TargetMapTest : public BattleTest {};

TEST_F(TargetMapTest, ReachByRangeAndType)
{
    // The actor in the party's middle; two enemies shelter the columns
    // behind (0, 2), a third is down and shelters nothing.
    const Unit& actor = partyUnit(1, 2);
    enemyUnit(0, 2);
    enemyUnit(1, 2);
    enemyUnit(0, 0).hp = 0;
    // Row 0 is open whole. The enemy at (0, 2) covers columns 1 to 3 of the rows behind, which
    // leaves columns 0 and 4; column 0 stays open only because the enemy at (0, 0) is down.
    const std::string enemyFront = "##### #...# #...#";
    struct Case {
        const char* ability;
        std::string reach;
    };
    const Case cases[] = {
        {"自撃", sides(kNone, kNone)},
        {"自援", sides("..... ..#.. .....", kNone)},
        {"近撃", sides(kNone, enemyFront.c_str())},
        {"近援", sides(kWhole, kNone)},
        {"遠撃", sides(kNone, kWhole)},
        {"遠援", sides(kWhole, kNone)},
        // Not active: the actor's own cell, whatever its range.
        {"待ち", sides("..... ..#.. .....", kNone)},
    };
    for (const Case& c : cases) {
        TargetMap map(*battle);
        map.markSelectable(actor, ability(c.ability));
        EXPECT_EQ(pattern(map), c.reach) << c.ability;
    }
}

TEST_F(TargetMapTest, CloseReachFindsTheCellsBehindAnEmptyFrontRow)
{
    // With row 0 empty, the shelter starts behind row 1: both front rows are reached whole and
    // only (2, 1) to (2, 3) stay out.
    enemyUnit(1, 2);
    TargetMap map(*battle);
    map.markReach(0, 0, 0, TargetMap::kReachClose);
    EXPECT_EQ(pattern(map), sides(kWhole, "##### ##### #...#"));
    // A range of 7 marks nothing, and the empty pattern also shows that the marks of the call
    // before are cleared.
    map.markReach(0, 0, 0, 7);
    EXPECT_EQ(pattern(map), sides(kNone, kNone));
}

TEST_F(TargetMapTest, AreasAtTheEdgesOfTheFields)
{
    enemyUnit(0, 4);
    struct Case {
        int32_t area, side, x, y;
        std::string cells;
    };
    // Columns and circle take one cell to either side of the chosen one and are cut at the edge: a
    // circle at (0, 4) would span rows -1 to 1 and columns 3 to 5, so rows 0 and 1 with columns 3
    // and 4 remain. An unknown area, here 9, marks nothing.
    const Case cases[] = {
        {TargetMap::kAreaNone, 1, 1, 1, sides(kNone, kNone)},
        {TargetMap::kAreaSingle, 1, 2, 4, sides(kNone, "..... ..... ....#")},
        {TargetMap::kAreaRow, 0, 2, 0, sides("..... ..... #####", kNone)},
        {TargetMap::kAreaColumns, 1, 1, 0, sides(kNone, "##... ##... ##...")},
        {TargetMap::kAreaColumns, 0, 0, 4, sides("...## ...## ...##", kNone)},
        {TargetMap::kAreaCircle, 1, 0, 4, sides(kNone, "...## ...## .....")},
        {TargetMap::kAreaCircle, 0, 1, 2, sides(".###. .###. .###.", kNone)},
        // The enemy at (0, 4) shelters (1, 3) and (1, 4) and the cells behind.
        {TargetMap::kAreaFront, 1, 0, 0, sides(kNone, "##### ###.. ###..")},
        // Self-destruct from the party: its own cell and the enemies' front.
        {TargetMap::kAreaSelfDestruct, 0, 2, 1, sides("..... ..... .#...", "##### ###.. ###..")},
        {TargetMap::kAreaSide, 1, 0, 0, sides(kNone, kWhole)},
        {TargetMap::kAreaAll, 0, 0, 0, sides(kWhole, kWhole)},
        {9, 0, 0, 0, sides(kNone, kNone)},
    };
    for (const Case& c : cases) {
        TargetMap map(*battle);
        map.markArea(c.side, c.x, c.y, c.area);
        EXPECT_EQ(pattern(map), c.cells) << "area " << c.area << " at " << c.side << ", " << c.x << ", " << c.y;
    }
}

TEST_F(TargetMapTest, UnitsOnTheMarkedCellsInListOrder)
{
    Unit& down = partyUnit(0, 1);
    down.hp = 0;
    Unit& alive = partyUnit(0, 2);
    Unit& enemy = enemyUnit(0, 1);
    TargetMap map(*battle);
    map.markArea(0, 0, 0, TargetMap::kAreaRow);
    TargetMap::Units units;
    map.collectUnits(units, true);
    EXPECT_EQ(units, TargetMap::Units({&alive}));
    // The flag decides whether the fallen are left out. Each call replaces the list, otherwise the
    // living unit would now stand in it twice.
    map.collectUnits(units, false);
    EXPECT_EQ(units, TargetMap::Units({&down, &alive}));
    map.markArea(0, 0, 0, TargetMap::kAreaAll);
    map.collectUnits(units, false);
    EXPECT_EQ(units, TargetMap::Units({&down, &alive, &enemy}));

    // A fallen unit still holds its cell for unitAt(), while aliveCount() passes over it.
    EXPECT_EQ(battle->unitAt(0, 0, 1), &down);
    EXPECT_EQ(battle->unitAt(1, 0, 1), &enemy);
    EXPECT_EQ(battle->unitAt(0, 2, 2), nullptr);
    EXPECT_EQ(battle->aliveCount(0), 1);
    EXPECT_EQ(battle->aliveCount(1), 1);
}

TEST(CellToWorldTest, PartyInFrontOfTheMiddleLineAndEnemiesMirrored)
{
    struct Case {
        int32_t side, x, y;
        float wx, wy;
    };
    // A cell is 64 units wide: x is 64 * (row + 1), negated for side 1, and y is 64 * (column -
    // 1.5). Row 2, column 4 of side 1 gives -192 and 160.
    const Case cases[] = {{1, 2, 4, -192.0f, 160.0f}, {0, 0, 0, 64.0f, -96.0f}, {1, 0, 2, -64.0f, 32.0f}};
    for (const Case& c : cases) {
        // Starts away from 0, so that the z of 0 checked below must have been written by the call.
        Tarvik::Math::Vector3 point(9.0f);
        cellToWorld(point, c.side, c.x, c.y);
        EXPECT_EQ(point.x, c.wx);
        EXPECT_EQ(point.y, c.wy);
        EXPECT_EQ(point.z, 0.0f);
    }
}

} // namespace
