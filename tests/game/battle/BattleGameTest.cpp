#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/CommandMenu.h"
#include "effect/Cast.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "foundation/database/Database.h"
#include "foundation/database/SiteTable.h"
#include "foundation/variables/VariableStore.h"
#include "interface/talk/FaceManager.h"
#include "picture/container/Texture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

PlayState* playState()
{
    return Sequence::instance() ? Sequence::instance()->runningPlayState() : nullptr;
}

Battle* battle()
{
    PlayState* state = playState();
    return state ? dynamic_cast<Battle*>(state->battle()) : nullptr;
}

// The member's face is loaded in the background: the shot waits for it.
bool faceArrived(const Unit& unit)
{
    FaceManager* faces = FaceManager::instance();
    Picture::Texture* texture = faces ? faces->faceTexture(unit.member->face()) : nullptr;
    return texture && texture->poll();
}

// A new game goes out to 風見の原 and walks to and fro until a fight starts
// (the step counter is set near the point where fights begin, so the wait
// is short). The player then presses x every few frames: x takes the first
// command of the first list on the first target and closes every message,
// until the fight is won and the field comes back.
TEST(BattleGame, APlayerWalksIntoAFightWinsItWithTheKeyboardAndWalksOn)
{
    GameDriver driver;
    driver.setSeed(3);
    TitlePlayer title(driver);
    title.choose(0);
    const int s = title.next();
    driver.at(s + 2, [&] {
        PlayState* state = playState();
        static_cast<FieldSite*>(state->site())->enterSite(*Database::instance()->sites().find("風見の原"));
        state->variables().integer("encounter") = 60;
    });

    int fightFrom = -1;
    int fightTo = -1;
    bool menuShot = false;
    bool damageShot = false;
    int32_t result = 99;
    int32_t wins = -1;
    const int limit = s + 6000;
    std::string before;
    std::string after;
    auto where = [] {
        PlayState* state = playState();
        const FieldSite* site = state ? static_cast<FieldSite*>(state->site()) : nullptr;
        if (!site || !site->player()) {
            return std::string("no field");
        }
        return std::to_string(site->player()->x()) + "," + std::to_string(site->player()->y());
    };
    driver.everyFrame([&](int frame) {
        if (fightTo >= 0) {
            // The field is back: the player walks on.
            if (frame == fightTo + 60) {
                before = where();
                driver.hold(Buttons::kRight, frame + 1, 24);
                driver.hold(Buttons::kLeft, frame + 25, 24);
            } else if (frame == fightTo + 100) {
                after = where();
            }
            return;
        }
        if (frame < s + 80) {
            return;
        }
        PlayState* state = playState();
        Battle* fight = battle();
        if (!fight && fightFrom < 0) {
            // Along the row and back, a few cells each way.
            driver.press((frame / 48) % 2 == 0 ? Buttons::kRight : Buttons::kLeft, frame + 1);
            return;
        }
        if (fight && fightFrom < 0) {
            fightFrom = frame;
        }
        if (!fight) {
            // A lost fight ends at the title, without a play state.
            fightTo = frame;
            result = state ? state->variables().integerValue("battleResult") : -1;
            wins = state ? state->variables().integerValue("winCount") : 0;
            driver.setFrameLimit(frame + 101);
            return;
        }
        auto* command = dynamic_cast<Battle::Command*>(fight->phases.first());
        if (!menuShot && command && command->leadIn == 0 && fight->prePhases.count() == 0 &&
            fight->running.empty() && command->menus.count() > 0 && faceArrived(*command->menus.first()->unit)) {
            menuShot = true;
            driver.screenshot(frame + 1, "command-menu.bmp");
            driver.press(Buttons::kDecide, frame + 4);
            return;
        }
        auto* cast = dynamic_cast<Battle::Cast*>(fight->phases.first());
        if (!damageShot && cast && cast->casts.count() > 0 && cast->casts.first()->frame == 24) {
            damageShot = true;
            driver.screenshot(frame + 1, "damage.bmp");
        }
        if (frame % 6 == 0) {
            driver.press(Buttons::kDecide, frame + 1);
        }
    });
    driver.setFrameLimit(limit);
    EXPECT_EQ(driver.run(), 0);
    ASSERT_GE(fightFrom, 0) << "no fight started";
    ASSERT_GE(fightTo, 0) << "the fight did not end";
    EXPECT_EQ(result, 1);
    EXPECT_EQ(wins, 1);
    EXPECT_NE(before, "no field");
    EXPECT_NE(after, before) << "the player did not walk on";
    EXPECT_TRUE(menuShot);
    EXPECT_TRUE(damageShot);
    expectShotLooksLike(driver, "command-menu", BATTLE_REFERENCE_DIR, "command-menu");
    expectShotLooksLike(driver, "damage", BATTLE_REFERENCE_DIR, "damage");
}

} // namespace
