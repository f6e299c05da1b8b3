#include "DemoOnScreen.h"

#include "battle/AbilityList.h"
#include "battle/SlidingNotice.h"
#include "battle/Unit.h"
#include "database/Database.h"
#include "database/ShellTable.h"
#include "database/StateTable.h"
#include "database/ToolTable.h"
#include "interface/gui/SystemPictures.h"
#include "interface/menu/MenuWindow.h"
#include "interface/menu/Widget.h"
#include "member/Member.h"
#include "picture/manager/Manager.h"
#include "picture/random/GameRandom.h"

#include "Tarvik/Graphics/Manager.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The battle's 2-D pictures (the member panels, the notices) on the OpenGL device of SDL's offscreen driver, over
// the demo game's database, system pictures and unit pictures.
class PanelOnScreen : public DemoOnScreen {
protected:
    void SetUp() override
    {
        DemoOnScreen::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        SystemPictures::create();
        SystemPictures& pictures = *SystemPictures::instance();
        pictures.frame().findTexture("frame")->waitReady();
        pictures.cursor().findTexture("cursor")->waitReady();
    }

    void TearDown() override
    {
        SystemPictures::destroy();
        DemoOnScreen::TearDown();
    }

    static Member member(const char* fullName, int32_t experience)
    {
        Member member;
        member.setUpFromShell(*Database::instance()->shells().find(fullName), experience);
        return member;
    }
};

// A menu of two member rows, the cursor on the swordsman's (highlighted);
// below it the mage's panel framed, her EP low and in light red; beside it
// the swordsman's defense box with his helmet.
TEST_F(PanelOnScreen, MemberRowsOfAMenuAndTheDefenseBox)
{
    Member alto = member("剣士アルト", 166667);
    alto.equipment[3] = Database::instance()->tools().find("革の帽子");
    Member marika = member("術師マリカ", 0);
    marika.addEP(-marika.ep() + 2);
    MenuWindow menu;
    menu.setTopLeft(-380, 280);
    // The rows' ids are slot indexes, as in the camp's party panel.
    for (int32_t slot = 0; slot < 2; ++slot) {
        Widget::Ghost* row = new Widget::Ghost(slot == 0 ? &alto : &marika);
        row->id = slot;
        menu.addWidget(row, 0, -64 * slot, true);
    }
    menu.setCursorById(0);

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    menu.draw(true, 0);
    marika.drawPanel(-380, 60, true, false);
    alto.drawDefense(120, 280);
    settleLoads();
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, "panels.ppm", kTolerance, kAllowed);
}

// Two notices at rest: the party's in cyan at the top, an enemy's in red
// below it.
TEST_F(PanelOnScreen, NoticesOfBothSidesAtRest)
{
    GameRandom::createSeeded(7);
    SlidingNotice party("アルトは構えた", 0);
    SlidingNotice enemy("大ネズミは力を溜めている", 1);
    enemy.centre[1] = 160;
    party.count = SlidingNotice::kSlide;
    enemy.count = SlidingNotice::kSlide;

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    EXPECT_EQ(party.update(), 0);
    EXPECT_EQ(enemy.update(), 0);
    settleLoads();
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    GameRandom::destroy();
    expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, "notices.ppm", kTolerance, kAllowed);
}

// The command screen's status blocks: the swordsman poisoned (his name in
// light red) and in a pinch (his HP too), the mage with little SP left (her
// SP in light red) and her EP line.
TEST_F(PanelOnScreen, StatusLinesOfTheCommandScreen)
{
    Member alto = member("剣士アルト", 166667);
    Member marika = member("術師マリカ", 0);
    Unit poisoned(&alto, nullptr);
    poisoned.states.apply(*Database::instance()->states().find("毒"), 1);
    poisoned.hp = poisoned.member->status.HP / 5;
    Unit tired(&marika, nullptr);
    tired.sp = 2;

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    poisoned.drawStatusLine(-300, 200);
    tired.drawStatusLine(-180, 200);
    settleLoads();
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, "status-lines.ppm", kTolerance, kAllowed);
}

// The mage's abilities with their costs in columns under the title, the
// info box of the one under the cursor below; beside them the same list as
// the command menu shows it, names only, with the cost box of the selected
// ability at the cursor's row, its SP cost more than she has left in light
// red.
TEST_F(PanelOnScreen, AbilityListsWithCostColumnsAndTheCostBox)
{
    Member marika = member("術師マリカ", 166667);
    Unit unit(&marika, nullptr);
    unit.sp = 3;
    Member::Abilities learnt;
    marika.learnableAbilities(learnt);
    ASSERT_GE(learnt.size(), 2u);
    AbilityList columns;
    columns.build(learnt, &unit, true, 0);
    columns.setPosition(-380, 280);
    AbilityList names;
    names.build(learnt, &unit, false, 2);
    names.setPosition(40, 280);

    Picture::Manager* manager = Picture::Manager::instance();
    Tarvik::Graphics::Manager graphics = Tarvik::Graphics::Manager::instance();
    graphics.beginDraw();
    manager->beginFrame();
    columns.draw();
    names.draw();
    settleLoads();
    manager->endFrame();
    const std::vector<std::uint32_t> seen = shrunk(capture(), kBlock);
    graphics.endDraw();
    expectLooksLike(seen, kScreenWidth / kBlock, kScreenHeight / kBlock, "ability-lists.ppm", kTolerance, kAllowed);
}

} // namespace
