#include "TerrainFixture.h"

#include "picture/color/Color.h"
#include "terrain/MapCell.h"

#include <array>

using namespace TerrainFixtures;
using Tarvik::Math::Vector3;

namespace {

std::string corners(const MapCell& c)
{
    return std::to_string(c.corners[0]) + "," + std::to_string(c.corners[1]) + "," + std::to_string(c.corners[2]) +
           "," + std::to_string(c.corners[3]);
}

} // namespace

TEST_F(TerrainTest, ShapeCodesGiveHeightsAndCorners)
{
    struct Case {
        int32_t code;
        int32_t height; // on a layer-2 height of 2 steps
        const char* corners;
        bool wall;
    } cases[] = {
        {255, 2, "0,0,0,0", false},  {0, 3, "1,1,-1,-1", false},  {1, 3, "-1,1,1,-1", false},
        {6, 4, "-2,-2,2,2", false},  {7, 4, "2,-2,-2,2", false},  {257, 2, "0,0,0,0", true},
        {512, 4, "2,0,-2,0", false}, {517, 6, "0,4,0,-4", false}, {770, 2, "0,0,0,0", false},
        {300, 2, "0,0,0,0", false},
    };
    const int32_t n = int32_t(std::size(cases));
    std::string shapes;
    for (const Case& c : cases) {
        shapes += std::to_string(c.code) + " ";
    }
    // One row: the codes sit on the border, where smoothing never reaches
    // but every other code applies.
    MapTerrain& terrain = loadMap(mapSource(n, 1, {{1, shapes + "\n"}, {2, rows(n, 1, "1")}}));
    for (int32_t x = 0; x < n; ++x) {
        SCOPED_TRACE(testing::Message() << "code " << cases[x].code);
        const MapCell& c = *terrain.cell(x, 0);
        EXPECT_EQ(c.height, cases[x].height);
        EXPECT_EQ(corners(c), cases[x].corners);
        EXPECT_EQ(c.wall, cases[x].wall);
        EXPECT_FLOAT_EQ(c.corner(1).z, cases[x].wall ? 1280.f : 10.f * float(c.height + c.corners[1]));
    }
}

// A 32-bit map can hold any value: shape codes below the table are flat and
// heights far beyond any map's are clamped, so that nothing overflows.
TEST_F(TerrainTest, ThirtyTwoBitCodesOutsideTheTableAreFlatAndHeightsClamped)
{
    MapTerrain& terrain = loadMap(mapSource(3, 1, {{1, "0xffffffff 0xfffffffc 255\n"}, {2, "0x7fffff00 . 1\n"}}, 32));
    EXPECT_EQ(terrain.cell(0, 0)->height, 1 << 16);
    EXPECT_EQ(corners(*terrain.cell(0, 0)), "0,0,0,0");
    EXPECT_EQ(terrain.cell(1, 0)->height, 0);
    EXPECT_EQ(corners(*terrain.cell(1, 0)), "0,0,0,0");
    EXPECT_EQ(terrain.cell(2, 0)->height, 2);
}

TEST_F(TerrainTest, TheFilesFirstRowIsTheTopEdgeAndCellsAreCentred)
{
    MapTerrain& terrain = loadMap(mapSource(2, 3, {{4, "0 1\n2 3\n4 5\n"}, {2, "1 . \n. .\n. .\n"}}));
    EXPECT_EQ(terrain.width(), 2);
    EXPECT_EQ(terrain.height(), 3);
    EXPECT_EQ(terrain.cell(0, 2)->number, 0);
    EXPECT_EQ(terrain.cell(1, 2)->number, 1);
    EXPECT_EQ(terrain.cell(0, 0)->number, 4);
    EXPECT_EQ(terrain.cell(0, 2)->height, 2);
    const Vector3 centre = terrain.cell(1, 2)->centre();
    EXPECT_FLOAT_EQ(centre.x, 48.f - 48.f);
    EXPECT_FLOAT_EQ(centre.y, 96.f - 72.f);
    const MapCell& raised = *terrain.cell(0, 2);
    const float expected[4][3] = {{-72, 48, 20}, {-24, 48, 20}, {-24, 0, 20}, {-72, 0, 20}};
    for (int32_t k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(raised.corner(k).x, expected[k][0]);
        EXPECT_FLOAT_EQ(raised.corner(k).y, expected[k][1]);
        EXPECT_FLOAT_EQ(raised.corner(k).z, expected[k][2]);
    }
    EXPECT_FLOAT_EQ(raised.corner(-4).x, raised.corner(0).x) << "corners wrap";
}

TEST_F(TerrainTest, SmoothCellsJoinTheirRightAndLowerNeighboursButNotOnTheBorder)
{
    // Heights in steps (layer 2 holds half of them), top row first.
    MapTerrain& terrain = loadMap(mapSource(4, 4,
                                            {{1, "256 . . .\n. 256 . .\n. . . .\n256 . . .\n"},
                                             {2, "1 1 1 1\n1 2 3 1\n1 4 5 1\n1 1 1 1\n"}}));
    // (1, 2) is the smooth inside cell: own 4, right 6, lower right 10, lower 8.
    EXPECT_EQ(corners(*terrain.cell(1, 2)), "0,2,6,4");
    EXPECT_EQ(terrain.cell(1, 2)->height, 4);
    EXPECT_EQ(corners(*terrain.cell(0, 3)), "0,0,0,0") << "a border cell stays flat";
    EXPECT_EQ(corners(*terrain.cell(0, 0)), "0,0,0,0");
}

TEST_F(TerrainTest, EightBitCellsDecodeTheirNibbles)
{
    // 0x23 is chip (3, 2); 0x11 the wall code 257; 0x20 the corner slope
    // 512; a layer-4 byte 0x12 cell number 10.
    MapTerrain& terrain =
        loadMap(mapSource(2, 1, {{0, "0x23 0x00\n"}, {1, "0x11 0x20\n"}, {4, "0x12 .\n"}}, 8));
    EXPECT_EQ(terrain.cell(0, 0)->chip, chip(3, 2));
    EXPECT_TRUE(terrain.cell(0, 0)->wall);
    EXPECT_EQ(terrain.cell(0, 0)->number, 10);
    EXPECT_EQ(terrain.cell(1, 0)->chip, chip(0));
    EXPECT_EQ(corners(*terrain.cell(1, 0)), "2,0,-2,0");
    EXPECT_EQ(terrain.cell(1, 0)->number, -1);
}

TEST_F(TerrainTest, ChipsFlagsAndCornersOfCellsWithoutAFloor)
{
    // An unknown chip position and a cylinder both report corners at -1.
    MapTerrain& terrain =
        loadMap(mapSource(4, 1, {{0, "0x700 4 2 3\n"}, {2, "3 3 3 3\n"}}));
    const MapCell& unknown = *terrain.cell(0, 0);
    EXPECT_FALSE(unknown.hasChip());
    EXPECT_FALSE(unknown.isWater());
    EXPECT_EQ(unknown.wallRecord(), nullptr);
    EXPECT_FLOAT_EQ(unknown.corner(0).z, -1.f);
    EXPECT_TRUE(terrain.cell(1, 0)->isCylinder());
    EXPECT_FLOAT_EQ(terrain.cell(1, 0)->corner(2).z, -1.f);
    EXPECT_FLOAT_EQ(terrain.cell(1, 0)->centre().z, 60.f);
    EXPECT_TRUE(terrain.cell(2, 0)->isWater());
    EXPECT_TRUE(terrain.cell(3, 0)->isSection());
    EXPECT_EQ(terrain.cell(3, 0)->wallRecord(), wall("石"));
}

TEST_F(TerrainTest, CellLookupsByPlaceAndNumber)
{
    MapTerrain& terrain = loadMap(mapSource(3, 2, {{4, "7 . 7\n. 7 5\n"}}));
    EXPECT_EQ(terrain.cell(-1, 0), nullptr);
    EXPECT_EQ(terrain.cell(0, -1), nullptr);
    EXPECT_EQ(terrain.cell(3, 0), nullptr);
    EXPECT_EQ(terrain.cell(0, 2), nullptr);
    // Smallest x first, then smallest y.
    EXPECT_EQ(terrain.findCell(7), terrain.cell(0, 1));
    EXPECT_EQ(terrain.findCell(5), terrain.cell(2, 0));
    EXPECT_EQ(terrain.findCell(6), nullptr);
}

TEST_F(TerrainTest, NeighboursAtEachCornerOfACell)
{
    MapTerrain& terrain = loadMap(mapSource(3, 3, {}));
    const MapCell& middle = *terrain.cell(1, 1);
    // For corner k, the cells j = 0 .. 3 (upper left, upper right, lower
    // right, lower left of the block around it).
    const std::array<std::array<std::array<int32_t, 2>, 4>, 4> expected = {{
        {{{0, 2}, {1, 2}, {1, 1}, {0, 1}}},
        {{{1, 2}, {2, 2}, {2, 1}, {1, 1}}},
        {{{1, 1}, {2, 1}, {2, 0}, {1, 0}}},
        {{{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
    }};
    for (int32_t k = 0; k < 4; ++k) {
        for (int32_t j = 0; j < 4; ++j) {
            SCOPED_TRACE(testing::Message() << "corner " << k << ", cell " << j);
            const MapCell::CornerNeighbour n = middle.neighbourAtCorner(k, j);
            EXPECT_EQ(n.cell, terrain.cell(expected[k][j][0], expected[k][j][1]));
            EXPECT_EQ(n.corner, (j + 2) % 4);
            // The same corner, seen from that cell, lies on the same point.
            EXPECT_FLOAT_EQ(n.cell->corner(n.corner).x, middle.corner(k).x);
            EXPECT_FLOAT_EQ(n.cell->corner(n.corner).y, middle.corner(k).y);
        }
    }
    EXPECT_EQ(middle.neighbourAtCorner(-1, 5).cell, middle.neighbourAtCorner(3, 1).cell) << "both wrap";
    EXPECT_EQ(middle.neighbourAtCorner(-1, 5).corner, 3);
    EXPECT_EQ(terrain.cell(0, 0)->neighbourAtCorner(3, 0).cell, nullptr);
    EXPECT_EQ(terrain.cell(2, 2)->neighbourAtCorner(1, 1).cell, nullptr);
}

TEST_F(TerrainTest, BakedLightsAndShadowsFromTheLightLayer)
{
    struct Case {
        const char* code; // layer 5 (high byte, low byte) of the middle cell
        float atCentre;   // red at the cell centre
        float at48;       // red 48 units away
        float at300;      // red far away
    } cases[] = {
        {"0x000", 1.f, 0.6f, 0.2f},     // a light of radius 96 without a core
        {"0x001", 1.f, 1.f, 0.2f},      // radius 96, a core of 48
        {"0x301", 1.f, 1.f, 0.5375f},   // radius 384, core 192
        {"0x501", 0.2f, 0.2f, 1.f},     // a shadow (high 5: 5 / 4 = 1) of radius 192, core 96
        {"0x500", 0.2f, 0.25f, 1.f},    // a shadow of radius 192 without a core
        {"0x002", 1.f, 1.f, 1.f},       // low 2: nothing
        {"0x800", 1.f, 1.f, 1.f},       // high 8: neither kind
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        // A map of its own name each: the cache ring keeps the files it read.
        MapTerrain& terrain =
            loadMap(mapSource(5, 1, {{5, std::string(". . ") + c.code + " . .\n"}}), c.code);
        const Vector3 centre = terrain.cell(2, 0)->centre();
        Color color;
        terrain.lightAt(centre, color);
        EXPECT_NEAR(color.rgb().x, c.atCentre, 1e-5f);
        EXPECT_FLOAT_EQ(color.alpha(), 1.f);
        terrain.lightAt(Vector3(centre.x + 48.f, centre.y, centre.z), color);
        EXPECT_NEAR(color.rgb().y, c.at48, 1e-5f);
        terrain.lightAt(Vector3(centre.x + 300.f, centre.y, centre.z), color);
        EXPECT_NEAR(color.rgb().z, c.at300, 1e-5f);
    }
}

TEST_F(TerrainTest, ObjectsTurnTheirKeepOutAndTakeMaterialLightAndDistance)
{
    std::string objects;
    for (int32_t i = 0; i < 18; ++i) {
        objects += "object{ number " + std::to_string(i) + "; file tree; lighting 0; }\n";
    }
    objects += R"(object{ number 18; file tree; keepOut 1,0; keepOut 0,2; keepOut 9,9; lighting 1; disappear 1;
        materials{ diffuse 50; } })";
    // Object counts are read from the list: 19 objects, numbers 0 .. 18.
    setObjects(objects.c_str());
    // 18 turned once (256 + 18); 17 as code 1025 (17 + 16 x 1, no turn); 40
    // is not in the table; a shadow over the map's left half.
    MapTerrain& terrain = loadMap(mapSource(5, 5,
                                            {{3, ". . . . .\n. . . . .\n. . 274 . .\n. . . . .\n1025 . . . 40\n"},
                                             {5, ". . . . .\n. . . . .\n0x500 . . . .\n. . . . .\n. . . . .\n"}}));
    ASSERT_EQ(terrain.objects().count(), 2);
    // Placed x before y: (0, 0) first.
    const TerrainObject& plain = *terrain.objects().get(0);
    const TerrainObject& turned = *terrain.objects().get(1);
    EXPECT_NE(turned.model, nullptr);
    EXPECT_TRUE(turned.nearOnly);
    EXPECT_FALSE(plain.nearOnly);

    // Turned a quarter about z, standing on the centre of (2, 2).
    const Vector3 centre = terrain.cell(2, 2)->centre();
    const Vector3 tip = turned.state.localToWorld(Vector3(10.f, 0.f, 0.f));
    EXPECT_NEAR(tip.x, centre.x, 1e-3f);
    EXPECT_NEAR(tip.y, centre.y + 10.f, 1e-3f);
    EXPECT_NEAR(turned.state.surface.diffuse.x, 0.5f, 1e-5f) << "material 0 is the first turn's";
    EXPECT_NEAR(plain.state.surface.diffuse.x, 1.f, 1e-5f);
    const Vector3 origin = plain.state.localToWorld(Vector3(0.f, 0.f, 0.f));
    EXPECT_NEAR(origin.x, terrain.cell(0, 0)->centre().x, 1e-3f);

    // Lit objects take the baked light at their cell.
    Color light;
    terrain.lightAt(centre, light);
    EXPECT_LT(light.rgb().x, 1.f);
    EXPECT_NEAR(turned.state.surface.ambient.x, light.rgb().x, 1e-5f);

    // (1, 0) and (0, 2) turn to (0, 1) and (-2, 0); (9, 9) leaves the map.
    int32_t kept = 0;
    for (int32_t x = 0; x < 5; ++x) {
        for (int32_t y = 0; y < 5; ++y) {
            kept += terrain.cell(x, y)->keepOut ? 1 : 0;
        }
    }
    EXPECT_EQ(kept, 2);
    EXPECT_TRUE(terrain.cell(2, 3)->keepOut);
    EXPECT_TRUE(terrain.cell(0, 2)->keepOut);
}

TEST_F(TerrainTest, MalformedMapsLeaveAnEmptyTerrain)
{
    startDatabase();
    FieldMapText good;
    std::string error;
    ASSERT_TRUE(good.parse(mapSource(3, 3, {}), &error)) << error;
    const std::string bytes = good.fileBytes();
    std::string huge = bytes;
    huge[8] = huge[9] = huge[10] = '\xff';
    huge[11] = '\x7f';
    std::string twelve = bytes;
    twelve[19] = 12;
    const std::string truncated = bytes.substr(0, bytes.size() - 1);
    int32_t n = 0;
    for (const std::string& file : {truncated, huge, twelve, bytes.substr(0, 10), std::string()}) {
        const std::string name = "bad" + std::to_string(n++);
        SCOPED_TRACE(name);
        writeFile(name + ".fmf", file);
        MapTerrain terrain;
        terrain.load(name.c_str());
        EXPECT_EQ(terrain.width(), 0);
        EXPECT_EQ(terrain.height(), 0);
        EXPECT_EQ(terrain.cell(0, 0), nullptr);
        EXPECT_FALSE(terrain.buildNextPiece());
    }
    MapTerrain missing;
    missing.load("no such map");
    EXPECT_EQ(missing.width(), 0);
}
