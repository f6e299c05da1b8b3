/*
 * Checks how units on a small grid shelter one another and which bonuses the shape of a formation
 * earns. The tests build their grids through gridOf, which marks the cells and then computes the
 * maps, and compare whole rows as digit strings through row. Row 0 is the front, and a higher row
 * lies further back. The bounds check at the end is static and needs no grid.
 */
#include "member/FormationGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

// Computes once, after the last cell is occupied, so that the maps are derived from the whole
// formation.
FormationGrid gridOf(const Cells& cells)
{
    FormationGrid grid;
    for (const auto& [x, y] : cells) {
        grid.occupy(x, y);
    }
    grid.compute();
    return grid;
}

// One row of a map as digits, columns 0 to 4.
template <class Query> std::string row(const FormationGrid& grid, int32_t x, Query query)
{
    std::string digits;
    for (int32_t y = 0; y < FormationGrid::kColumns; ++y) {
        // The string lines up with the columns only while each value is a single digit; the
        // largest expected here is 5.
        digits += std::to_string((grid.*query)(x, y));
    }
    return digits;
}

TEST(FormationGridTest, CoverCountsOnlyTheRowsInFrontWithinOneColumn)
{
    // Two units in the front row, one behind them in the middle row.
    const FormationGrid grid = gridOf({{0, 1}, {0, 3}, {1, 2}});
    EXPECT_EQ(row(grid, 0, &FormationGrid::coverCount), "00000");
    // A unit covers its own column and both neighbours in the rows behind it: column 1 reaches 0
    // to 2 and column 3 reaches 2 to 4, so column 2 counts both. The unit standing in this row
    // adds nothing to it.
    EXPECT_EQ(row(grid, 1, &FormationGrid::coverCount), "11211");
    EXPECT_EQ(row(grid, 2, &FormationGrid::coverCount), "12321");
    EXPECT_TRUE(grid.isFront(0, 2));
    // Sheltered once: neither front nor rear.
    EXPECT_FALSE(grid.isFront(1, 1));
    EXPECT_FALSE(grid.isRear(1, 1));
    // Two covers are enough for the rear, even in the middle row.
    EXPECT_TRUE(grid.isRear(1, 2));
}

TEST(FormationGridTest, AnEmptySideIsFrontEverywhereWithoutBonuses)
{
    const FormationGrid grid = gridOf({});
    for (int32_t x = 0; x < FormationGrid::kRows; ++x) {
        EXPECT_EQ(row(grid, x, &FormationGrid::coverCount), "00000");
        EXPECT_EQ(row(grid, x, &FormationGrid::strengthBonus), "00000");
        EXPECT_EQ(row(grid, x, &FormationGrid::intelligenceBonus), "00000");
        EXPECT_EQ(row(grid, x, &FormationGrid::agilityBonus), "00000");
    }
}

TEST(FormationGridTest, BonusMapsFollowTheShapeOfTheFormation)
{
    struct Case {
        const char* what;
        Cells cells;
        // Rows 0, 1, 2 of the strength, intelligence and agility bonuses.
        const char* strength[3];
        const char* intelligence[3];
        const char* agility[3];
    };
    const Case cases[] = {
        // Scores 2, 1, 1, 1, 2 in front and 1, 2, 1, 2, 1 in the middle: no
        // bonus yet.
        {"a lone unit at the rear centre", {{2, 2}},
         {"00000", "00000", "00000"}, {"00000", "00000", "00000"}, {"00000", "00000", "00000"}},
        // Three at the rear feed strength forward: distance 1 scores 3, 4, 5,
        // 4, 3 and distance 2 scores 4, 4, 3, 4, 4.
        {"three side by side at the rear", {{2, 1}, {2, 2}, {2, 3}},
         {"22122", "12321", "00000"}, {"00000", "00000", "00000"}, {"00000", "00000", "11111"}},
        {"three side by side in front", {{0, 1}, {0, 2}, {0, 3}},
         {"00000", "00000", "00000"}, {"00000", "12321", "22122"}, {"11111", "00000", "00000"}},
        {"four in the middle row", {{1, 0}, {1, 1}, {1, 2}, {1, 3}},
         {"24421", "00000", "00000"}, {"00000", "00000", "24421"}, {"00000", "22222", "00000"}},
        {"five in the middle row", {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
         {"24542", "00000", "00000"}, {"00000", "00000", "24542"}, {"00000", "33333", "00000"}},
    };
    for (const Case& c : cases) {
        const FormationGrid grid = gridOf(c.cells);
        for (int32_t x = 0; x < FormationGrid::kRows; ++x) {
            // The bonus is the score less 2, but not below 0. Four in the middle row give column 1
            // of the front row 2 + 1 + 2 + 1 = 6, hence the 4 in "24421".
            EXPECT_EQ(row(grid, x, &FormationGrid::strengthBonus), c.strength[x]) << c.what << ", row " << x;
            // Intelligence mirrors strength: it goes to the rows behind the units instead of those
            // ahead.
            EXPECT_EQ(row(grid, x, &FormationGrid::intelligenceBonus), c.intelligence[x]) << c.what << ", row " << x;
            // Agility stays in the units' own row and covers its empty cells too: three units give
            // 1, four give 2, five give 3.
            EXPECT_EQ(row(grid, x, &FormationGrid::agilityBonus), c.agility[x]) << c.what << ", row " << x;
        }
    }
}

TEST(FormationGridTest, InsideIsRowsZeroToTwoAndColumnsZeroToFour)
{
    EXPECT_TRUE(FormationGrid::isInside(0, 0));
    EXPECT_TRUE(FormationGrid::isInside(2, 4));
    EXPECT_FALSE(FormationGrid::isInside(-1, 0));
    EXPECT_FALSE(FormationGrid::isInside(0, 5));
    EXPECT_FALSE(FormationGrid::isInside(3, 0));
    EXPECT_FALSE(FormationGrid::isInside(0, -1));
}

} // namespace
