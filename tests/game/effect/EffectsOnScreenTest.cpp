#include "DemoOnScreen.h"

#include "battle/Battle.h"
#include "battle/BattleAction.h"
#include "battle/BattleCamera.h"
#include "member/Member.h"
#include "battle/Unit.h"
#include "effect/Cast.h"
#include "effect/RevivalBank.h"
#include "database/AbilityTable.h"
#include "database/EnemyTable.h"
#include "database/Database.h"
#include "database/ShellTable.h"
#include "picture/instance/InstancePool.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Graphics/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// The skill effects drawn on the OpenGL device of SDL's offscreen driver
// over the demo game's database and pictures.
class EffectOnScreen : public DemoOnScreen {
protected:
    void SetUp() override
    {
        DemoOnScreen::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        GameRandom::createSeeded(7);
    }

    void TearDown() override
    {
        GameRandom::destroy();
        DemoOnScreen::TearDown();
    }

    // One frame of what draw queues; the camera moves at its start.
    template <typename Draw>
    void drawFrame(Draw draw, std::vector<std::uint32_t>* seen = nullptr)
    {
        Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
        Picture::Manager* manager = Picture::Manager::instance();
        graphics.beginDraw();
        manager->beginFrame();
        draw();
        if (seen) {
            settleLoads();
        }
        manager->endFrame();
        if (seen) {
            *seen = shrunk(capture(), kBlock);
        }
        graphics.endDraw();
    }

    // The frame shrunk and compared with the reference.
    template <typename Draw>
    void expectFrameLooksLike(Draw draw, const char* reference)
    {
        std::vector<std::uint32_t> seen;
        drawFrame(draw, &seen);
        expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, reference, kTolerance, kAllowed);
    }
};

// The fire wings of a reviving swordsman seen from his front, 40 frames on,
// every ring alight: two wings rising to either side of him.
TEST_F(EffectOnScreen, TheRevivalsFireWingsSpreadBehindTheUnit)
{
    Member alto;
    alto.setUpFromShell(*Database::instance()->shells().find("剣士アルト"), 0);
    Unit unit(&alto, nullptr);
    Picture::InstancePool pool(512);
    unit.instance = pool.create(nullptr, 0);
    unit.instance->position.setValueXYZ(0.0f, 0.0f, 0.0f);
    Effect::Bank::Revival().play(unit);
    for (int32_t frame = 0; frame < 40; ++frame) {
        pool.update(0);
    }

    Picture::Manager* manager = Picture::Manager::instance();
    Picture::Camera& camera = manager->camera();
    camera.snapNextChange();
    camera.azimuth.setTarget(0.0f);
    camera.elevation.setTarget(10.0f);
    camera.target.setTargetXYZ(0.0f, 0.0f, 96.0f);
    expectFrameLooksLike([&] { pool.draw(); }, "revival.ppm");
    unit.instance = nullptr;
}

// A thunder charm from a swordsman at a field mouse across the field, the
// beam loosed: at frame 60 of the laser cast the mouse stands in the middle,
// the beam reaching it from the caster on the right, the charm's name above.
TEST_F(EffectOnScreen, TheLaserCastsBeamJoinsTheCasterToItsTarget)
{
    Battle battle(nullptr);
    Member alto;
    alto.setUpFromShell(*Database::instance()->shells().find("剣士アルト"), 0);
    Unit* caster = new Unit(&alto, &battle);
    battle.units.add(caster);
    caster->x = 1;
    caster->y = 2;
    Member* mouse = battle.enemyMembers.addNew();
    mouse->setUpFromEnemy(*Database::instance()->enemies().find("野ネズミ"), 10, 1.0f);
    Unit* target = new Unit(mouse, &battle);
    battle.units.add(target);
    target->x = 0;
    target->y = 2;
    battle.refreshUnits();
    for (Unit* unit : {caster, target}) {
        unit->pose();
        unit->instance->updateWorld();
    }
    const Database::Ability& charm = *Database::instance()->abilities().find("雷符");
    BattleAction action(*caster, charm, -2, 1, 0, 2, "雷符", false, false);
    ASSERT_EQ(action.targets.size(), 1u);
    std::unique_ptr<Effect::Cast> cast(Effect::Cast::create(action));
    ASSERT_NE(cast, nullptr);
    // The Cast phase's lead-in, then the cast's frames as the battle plays
    // them: drawn, the pool advanced, the script stepped.
    Picture::Manager::instance()->camera().snapNextChange();
    BattleCamera::reset();
    for (int32_t frame = 0; frame < 16; ++frame) {
        cast->leadIn();
        drawFrame([&] { battle.draw(); });
    }
    for (int32_t frame = 0; frame < 60; ++frame) {
        battle.pool.update(0);
        cast->update();
        drawFrame([&] { battle.draw(); });
    }
    battle.pool.update(0);
    cast->update();
    expectFrameLooksLike([&] { battle.draw(); }, "laser.ppm");
}

} // namespace
