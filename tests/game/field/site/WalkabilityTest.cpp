#include "SiteFixture.h"

#include <cstdio>
#include <string>

using namespace TerrainFixtures;

TEST_F(SiteTest, OnlySolidSymbolsAreKeptOffWallsWaterSectionsStepsAndKeepOuts)
{
    // One row: 0 the start, 1 grass, 2 a wall, 3 no chip, 4 water, 5 a
    // section, 6 two steps up, 7 three steps up (a ramp), 8 kept out.
    loadTerrain(mapSource(9, 1,
                          {{0, "0 0 0 . 2 3 0 0 0\n"},
                           {1, ". . 257 . . . . 0 .\n"},
                           {2, "0 0 0 0 0 0 1 1 0\n"},
                           {3, ". . . . . . . . 0\n"}}));
    const FieldSymbol& solid = place("walker", "村人", 0, 0);
    const FieldSymbol& ghost = place("sign", "看板", 0, 0);
    ASSERT_TRUE(solid.isSolid());
    ASSERT_FALSE(ghost.isSolid());
    struct Case {
        const char* what;
        int32_t x;
        bool walking;
        bool jumping;
    } cases[] = {
        {"grass", 1, true, true},      {"missing cell", -1, false, false}, {"missing cell", 9, false, false},
        {"wall", 2, false, false},     {"no chip", 3, false, false},       {"water", 4, false, false},
        {"section", 5, false, false},  {"two steps", 6, true, true},       {"three steps", 7, false, true},
        {"kept out", 8, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mSite->canEnter(solid, c.x, 0, false), c.walking);
        EXPECT_EQ(mSite->canEnter(solid, c.x, 0, true), c.jumping);
        EXPECT_TRUE(mSite->canEnter(ghost, c.x, 0, false));
    }
}

TEST_F(SiteTest, SolidSymbolsTakeAFreeCellInListOrderNeverSwapAndNonSolidOnesPassWithABump)
{
    loadOpenField(6, 6);
    // Two solids for the free cell (1, 0): the first in the list takes it.
    FieldSymbol& first = place("first", "村人", 0, 0);
    FieldSymbol& second = place("second", "犬", 2, 0);
    first.addMove(4, 1, 0);
    second.addMove(4, -1, 0);
    // Two solids trying to swap cells both stay.
    FieldSymbol& left = place("left", "村人", 0, 2);
    FieldSymbol& right = place("right", "犬", 1, 2);
    left.addMove(4, 1, 0);
    right.addMove(4, -1, 0);
    // A non-solid symbol walks onto a solid one, bumping it.
    FieldSymbol& sign = place("sign", "看板", 0, 4);
    place("rock", "岩", 1, 4);
    sign.addMove(4, 1, 0);
    frames(1);
    EXPECT_EQ(cell(first), "1,0");
    EXPECT_EQ(cell(second), "2,0");
    EXPECT_EQ(cell(left), "0,2");
    EXPECT_EQ(cell(right), "1,2");
    EXPECT_EQ(cell(sign), "1,4");
    EXPECT_TRUE(mSite->isTouching("second", "first"));
    EXPECT_FALSE(mSite->isTouching("first", "second"));
    EXPECT_TRUE(mSite->isTouching("left", "right"));
    EXPECT_TRUE(mSite->isTouching("right", "left"));
    EXPECT_TRUE(mSite->isTouching("sign", "rock"));
    // The bumps live one frame: the next moves start from an empty list.
    frames(1);
    EXPECT_FALSE(mSite->isTouching("sign", "rock"));
}

TEST_F(SiteTest, AFootprintTurnsWithTheQuarterOfTheYawPlus45Degrees)
{
    loadOpenField(8, 8);
    // The rock covers its own cell and the one at (+1, 0) before turning.
    struct Case {
        float yaw;
        const char* covered;
        const char* free;
    } cases[] = {
        {44.0f, "4,3", "3,4"},
        {46.0f, "3,4", "4,3"},
        {-46.0f, "3,2", "4,3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.yaw);
        FieldSymbol& rock = place("rock", "岩", 3, 3, c.yaw);
        int32_t x = 0;
        int32_t y = 0;
        std::sscanf(c.covered, "%d,%d", &x, &y);
        EXPECT_EQ(mSite->symbolAt(x, y), &rock);
        std::sscanf(c.free, "%d,%d", &x, &y);
        EXPECT_EQ(mSite->symbolAt(x, y), nullptr);
        EXPECT_EQ(mSite->symbolAt(3, 3), &rock);
        mSite->destroySymbol("rock");
    }
}
