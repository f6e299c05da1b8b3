/*
 * Checks how the shared build queue spreads the making of a terrain over steps: one piece a step
 * for the chips in use and their walls, then a step that finds nothing left and lets the terrain
 * go. The tests step the queue by hand and read the terrain's pieces and its next chip in between.
 */
#include "TerrainFixture.h"

using namespace TerrainFixtures;

namespace {

// Steps the queue until the terrain has left it; the number of steps.
int32_t stepsUntilBuilt(const MapTerrain& terrain, int32_t limit = 100)
{
    // Steps go to the whole queue, so those spent on terrains ahead of this one count too. The
    // limit turns a build that never ends into a wrong count instead of a hang; a terrain not
    // queued gives 0.
    int32_t steps = 0;
    while (MapBuildQueue::instance()->contains(&terrain) && steps < limit) {
        MapBuildQueue::instance()->step();
        ++steps;
    }
    return steps;
}

} // namespace

using MapBuildQueueTest = TerrainTest;

TEST_F(MapBuildQueueTest, OnePiecePerStepAndOneMoreStepToFinish)
{
    // Grass, water and a pillar: three chips, whose walls are 土 (grass and
    // water) and 石 (the pillar). Sand is listed but unused.
    MapTerrain& terrain = loadMap(mapSource(3, 1, {{0, "0 2 4\n"}}));
    ASSERT_TRUE(MapBuildQueue::instance()->contains(&terrain));
    MapBuildQueue::instance()->step();
    EXPECT_EQ(terrain.pieces().count(), 1);
    EXPECT_EQ(terrain.nextChip(), 1);
    MapBuildQueue::instance()->step();
    EXPECT_EQ(terrain.pieces().count(), 2);
    EXPECT_EQ(terrain.nextChip(), 3) << "an unused chip costs no step of its own";
    // Six steps in all: two are done, and the four left make the pillar and the two walls, then
    // find the work finished.
    EXPECT_EQ(stepsUntilBuilt(terrain), 4);
    EXPECT_EQ(terrain.pieces().count(), 5) << "chips used + walls used";
    EXPECT_EQ(terrain.nextChip(), Database::instance()->mapPictures().chipCount());
    EXPECT_EQ(terrain.nextWall(), Database::instance()->mapPictures().wallCount());
    EXPECT_EQ(MapBuildQueue::instance()->count(), 0);
    EXPECT_FALSE(terrain.buildNextPiece());

    // Each piece: the record's texture, its wall's material and animation.
    const TerrainPiece& water = *terrain.pieces().get(1);
    // Pieces follow chip order here, so index 1 is water, after grass at 0. Its single cell is one
    // quad, hence two triangles.
    EXPECT_EQ(water.batch->texture, &chip(kWater)->texture->texture());
    EXPECT_EQ(water.batch->geometry.triangleCount, 2);
}

TEST_F(MapBuildQueueTest, AReloadRestartsWithoutQueueingTwice)
{
    MapTerrain& terrain = loadMap(mapSource(3, 1, {{0, "0 2 4\n"}}));
    MapBuildQueue::instance()->step();
    MapBuildQueue::instance()->step();
    // The same terrain is loaded again while half built: its two pieces are dropped and the chip
    // counter returns to 0, but it keeps a single place in the queue.
    loadMap(mapSource(3, 1, {{0, "0 0 0\n"}}), "plain");
    EXPECT_EQ(MapBuildQueue::instance()->count(), 1);
    EXPECT_EQ(terrain.pieces().count(), 0);
    EXPECT_EQ(terrain.nextChip(), 0);
    EXPECT_EQ(stepsUntilBuilt(terrain), 3) << "grass and its wall, then the step that finds it done";
}

TEST_F(MapBuildQueueTest, TerrainsBuildOneAfterAnotherAndLeaveWhenDestroyed)
{
    MapTerrain& first = loadMap(mapSource(2, 1, {}));
    // A local, so its destructor runs after the queue has been destroyed at the end of the test.
    MapTerrain second;
    second.load("map");
    AutoPtr<MapTerrain> third(new MapTerrain());
    third->load("map");
    // Already queued by its load, so adding it again leaves the count at 3.
    MapBuildQueue::instance()->add(&second);
    EXPECT_EQ(MapBuildQueue::instance()->count(), 3);

    MapBuildQueue::instance()->step();
    EXPECT_EQ(first.pieces().count(), 1);
    EXPECT_EQ(second.pieces().count(), 0) << "the second waits for the first";
    third.reset();
    EXPECT_EQ(MapBuildQueue::instance()->count(), 2) << "a destroyed terrain leaves at once";
    // A terrain of this map takes three steps, two pieces and the finishing one; the first has had
    // one of them.
    EXPECT_EQ(stepsUntilBuilt(first), 2);
    EXPECT_EQ(second.pieces().count(), 0);
    EXPECT_EQ(stepsUntilBuilt(second), 3);
    EXPECT_EQ(second.pieces().count(), 2);

    MapBuildQueue::instance()->step(); // empty: nothing happens
    MapBuildQueue::create();
    EXPECT_EQ(MapBuildQueue::instance()->count(), 0) << "a second create keeps the queue";
    second.load("map");
    // The load just above queued the terrain again, so the queue is destroyed while it still holds
    // one.
    MapBuildQueue::destroy();
    EXPECT_EQ(MapBuildQueue::instance(), nullptr);
    EXPECT_EQ(second.width(), 2) << "the queue leaves its terrains alone";
    second.load("map"); // without a queue: built by no one, and no crash
    EXPECT_FALSE(second.pieces().first());
}
