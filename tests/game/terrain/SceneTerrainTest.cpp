/*
 * Loads a scene whose document names a map, then steps the shared build queue until that map's
 * terrain leaves it.
 */
#include "TerrainFixture.h"

#include "picture/scene/SceneSet.h"

using SceneTerrainTest = TerrainTest;

TEST_F(SceneTerrainTest, AScenesMapsAreFieldTerrainsBuiltThroughTheQueue)
{
    // The scene document names its map relative to its own folder.
    startDatabase();
    FieldMapText map;
    std::string error;
    ASSERT_TRUE(map.parse(mapSource(2, 2, {{2, "1 .\n. .\n"}}), &error)) << error;
    writeFile("scene/ground.fmf", map.fileBytes());
    FakeDocuments::set("scene/scene.txt", "map{ file ground; }");
    SceneSet scene;
    scene.load("scene/scene.txt");
    ASSERT_EQ(scene.mapCount(), 1);
    MapTerrain* terrain = dynamic_cast<MapTerrain*>(scene.map(0));
    ASSERT_NE(terrain, nullptr);
    EXPECT_EQ(terrain->width(), 2);
    // The first row is the top edge, so its 1 lands at y = 1, and each layer-2 unit counts two
    // height steps.
    EXPECT_EQ(terrain->cell(0, 1)->height, 2);
    ASSERT_TRUE(MapBuildQueue::instance()->contains(terrain));
    while (MapBuildQueue::instance()->contains(terrain)) {
        MapBuildQueue::instance()->step();
    }
    // One piece is the grass floor, the other the sides of its wall.
    EXPECT_EQ(terrain->pieces().count(), 2);
    scene.clear();
    EXPECT_EQ(MapBuildQueue::instance()->count(), 0);
}
