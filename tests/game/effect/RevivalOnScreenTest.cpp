/*
 * Draws the revival effect once on an offscreen device and compares the shrunken frame with a
 * stored reference picture. The fixture moves into the data tree, starts the managers and the
 * database, and undoes it all in reverse. The test ages the effect without drawing, then sets the
 * camera and captures a single frame.
 */
#include "OnScreen.h"

#include "battle/Member.h"
#include "battle/Unit.h"
#include "effect/RevivalBank.h"
#include "foundation/database/Database.h"
#include "foundation/database/ShellTable.h"
#include "foundation/files/ResourceCache.h"
#include "foundation/values/TermTable.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Graphics/Manager.h"
#include "Tarvik/Sound/Manager.h"
#include "Tarvik/Threading/Manager.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>

namespace {

// Both sides are multiples of the block, so the shrunken frame is exactly 100 by 75.
constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr int kBlock = 4;
constexpr int kTolerance = 24;
constexpr int kAllowed = 20;

// The skill effects drawn on the OpenGL device of SDL's offscreen driver
// over the demo game's database and pictures.
class EffectOnScreen : public PictureOnScreen {
protected:
    // The old directory is saved before the change so that TearDown can return to it. The change
    // comes before the managers start, so relative paths opened from then on resolve in the data
    // tree.
    void SetUp() override
    {
        char here[4096];
        ASSERT_NE(getcwd(here, sizeof here), nullptr);
        mPrevious = here;
        ASSERT_EQ(chdir(TARVIK_DATA_TREE), 0);
        start(kWidth, kHeight);
        Picture::Manager::instance()->setFade(0);
        Tarvik::Threading::Manager::create(0);
        Tarvik::FileIO::Manager::create(nullptr, 0, 1);
        Tarvik::Sound::Manager::create(nullptr);
        ResourceCache::create();
        TermTable::create();
        Database::create();
        // A fixed seed makes the random draws repeat from run to run, without which the frame
        // could not be held against a reference.
        GameRandom::createSeeded(7);
    }

    // Destroys in the exact reverse of SetUp's order, so nothing loses what was created before it
    // while still in use.
    void TearDown() override
    {
        GameRandom::destroy();
        Database::destroy();
        TermTable::destroy();
        ResourceCache::destroy();
        Tarvik::Sound::Manager::destroy();
        Tarvik::FileIO::Manager::destroy();
        Tarvik::Threading::Manager::destroy();
        PictureOnScreen::TearDown();
        EXPECT_EQ(chdir(mPrevious.c_str()), 0);
    }

private:
    std::string mPrevious;
};

// The fire wings of a reviving swordsman seen from his front, 40 frames on,
// every ring alight: two wings rising to either side of him.
TEST_F(EffectOnScreen, TheRevivalsFireWingsSpreadBehindTheUnit)
{
    Member alto;
    alto.setUpFromShell(*Database::instance()->shells().find("剣士アルト"), 0);
    Unit unit(&alto, nullptr);
    // Declared after the unit, so it is destroyed first; the unit's pointer into it is therefore
    // cleared before the test ends.
    Picture::InstancePool pool(512);
    unit.instance = pool.create(nullptr, 0);
    unit.instance->position.setValueXYZ(0.0f, 0.0f, 0.0f);
    Effect::Bank::Revival().play(unit);
    for (int32_t frame = 0; frame < 40; ++frame) {
        pool.update(0);
    }

    Picture::Manager* manager = Picture::Manager::instance();
    Picture::Camera& camera = manager->camera();
    // Asked for before the targets are set: just one frame is drawn, which leaves a gliding camera
    // no time to arrive.
    camera.snapNextChange();
    camera.azimuth.setTarget(0.0f);
    camera.elevation.setTarget(10.0f);
    camera.target.setTargetXYZ(0.0f, 0.0f, 96.0f);
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    pool.draw();
    manager->endFrame();
    // The pixels are read after endFrame has finished the picture and before endDraw closes the
    // frame.
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    unit.instance = nullptr;
    expectLooksLike(seen, kWidth / kBlock, kHeight / kBlock, "revival.ppm", kTolerance, kAllowed);
}

} // namespace
