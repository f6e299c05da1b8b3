#include "GameDriver.h"
#include "ShotReference.h"
#include "TitlePlayer.h"

#include "battle/Battle.h"
#include "battle/BattlePhases.h"
#include "battle/CommandMenu.h"
#include "database/Database.h"
#include "database/SiteTable.h"
#include "database/ToolTable.h"
#include "database/variables/VariableStore.h"
#include "effect/Cast.h"
#include "field/site/FieldSite.h"
#include "field/site/FieldSymbol.h"
#include "flow/Sequence.h"
#include "flow/play/PlayState.h"
#include "foundation/configuration/Buttons.h"
#include "interface/talk/FaceManager.h"
#include "menu/CampMenu.h"
#include "picture/container/Texture.h"
#include "picture/instance/Instance.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// The menu's face is asked for on its first draw, and only the shot's frame
// is drawn: asked for in the frame before, it is among the loads the driver
// waits for before the shot, so the shot shows it however busy the machine.
void askForFace(const Unit& unit)
{
    if (FaceManager* faces = FaceManager::instance()) {
        faces->faceTexture(unit.member->face());
    }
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
            fight->running.empty() && command->menus.count() > 0) {
            askForFace(*command->menus.first()->unit);
            menuShot = true;
            driver.screenshot(frame + 1, "command-menu.bmp");
            driver.press(Buttons::kDecide, frame + 4);
            return;
        }
        auto* cast = dynamic_cast<Battle::Cast*>(fight->phases.first());
        if (!damageShot && cast && cast->casts.count() > 0 &&
            static_cast<Effect::Cast*>(cast->casts.first())->frame == 24) {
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

// Fight after fight on 風見の原, the effects of a turn (hit marks and sparks,
// dust, rings, numbers, marks) all end before the next turn's menu: the
// battle's pool then holds nothing but what the units hold, as at the first
// menu of the first fight, and the last menu of the last fight shows the
// units and the menu alone.
TEST(BattleGame, FightAfterFightEveryEffectEndsBeforeTheNextTurn)
{
    constexpr int kFights = 3;
    GameDriver driver;
    driver.setSeed(3);
    TitlePlayer title(driver);
    title.choose(0);
    const int s = title.next();
    auto nearAFight = [] { playState()->variables().integer("encounter") = 60; };
    driver.at(s + 2, [&] {
        static_cast<FieldSite*>(playState()->site())->enterSite(*Database::instance()->sites().find("風見の原"));
        nearAFight();
    });
    int fights = 0;
    int wins = 0;
    bool inFight = false;
    const Battle::Command* seenTurn = nullptr;
    std::vector<int> leftOver;
    driver.everyFrame([&](int frame) {
        if (frame < s + 80 || fights == kFights) {
            return;
        }
        Battle* fight = battle();
        if (!fight) {
            if (inFight) {
                inFight = false;
                ++fights;
                PlayState* state = playState();
                wins += state && state->variables().integerValue("battleResult") == 1 ? 1 : 0;
                if (fights == kFights || !state) {
                    driver.setFrameLimit(frame + 1);
                    return;
                }
                nearAFight();
            }
            // Held, let go for a frame after each cell: a hold carried
            // over from the fight is not taken.
            if (frame % 20 != 0) {
                driver.press((frame / 80) % 2 == 0 ? Buttons::kRight : Buttons::kLeft, frame + 1);
            }
            return;
        }
        inFight = true;
        auto* command = dynamic_cast<Battle::Command*>(fight->phases.first());
        if (command && command != seenTurn && command->leadIn == 0 && fight->prePhases.count() == 0 &&
            fight->running.empty() && command->menus.count() > 0) {
            seenTurn = command;
            int effects = 0;
            for (int32_t i = 0; i < fight->pool.count(); ++i) {
                const Picture::Instance& instance = fight->pool.instance(i);
                effects += instance.isAlive() && !instance.isHeld() ? 1 : 0;
            }
            leftOver.push_back(effects);
            if (fights == kFights - 1) {
                // The last such shot taken is the last menu's.
                driver.screenshot(frame + 1, "last-menu.bmp");
                driver.press(Buttons::kDecide, frame + 4);
                return;
            }
        }
        if (frame % 6 == 0) {
            driver.press(Buttons::kDecide, frame + 1);
        }
    });
    driver.setFrameLimit(s + 30000);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_EQ(fights, kFights);
    EXPECT_EQ(wins, kFights);
    ASSERT_GT(leftOver.size(), static_cast<std::size_t>(kFights));
    EXPECT_EQ(leftOver, std::vector<int>(leftOver.size(), 0)) << "effects alive at each turn's menu";
    expectShotLooksLike(driver, "last-menu", BATTLE_REFERENCE_DIR, "last-menu");
}

// The fight's start block sets "answer"; the meadow's scene, as no field's
// encounter table names one for these fights.
constexpr const char* kOutlivingFight = "battle{ scene 草原; start{ let{ name answer; value 7; } } }\n";

struct FightSeen {
    bool fought = false;
    int32_t answer = -1;
};

void watchTheFight(GameDriver& driver, FightSeen& seen)
{
    driver.everyFrame([&](int) {
        seen.fought = seen.fought || battle() != nullptr;
        if (PlayState* state = playState()) {
            seen.answer = state->variables().integerValue("answer");
        }
    });
}

// A new game's start script is thrown away after its one call; a fight it
// began runs its blocks after that.
TEST(BattleGame, AFightBegunByTheStartScriptOutlivesIt)
{
    GameDriver driver;
    const std::string start = driver.readFile(PlayState::kStartScriptPath);
    driver.writeFile(PlayState::kStartScriptPath, start + "\n" + kOutlivingFight);
    TitlePlayer title(driver);
    title.choose(0);
    FightSeen seen;
    watchTheFight(driver, seen);
    driver.setFrameLimit(title.next() + 120);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(seen.fought);
    EXPECT_EQ(seen.answer, 7) << "the fight ran the start block";
}

// An item used from the camp on the field begins a fight, which waits for
// the field's encounter transition; the item screen deletes the item's
// script when it ends, and the camp is closed before the fight runs.
TEST(BattleGame, AFightBegunByAnItemInTheCampOutlivesTheItemsScript)
{
    GameDriver driver;
    // File names on disk are UTF-8.
    driver.writeFile(reinterpret_cast<const char*>(u8"src/data/tool/薬草.txt"), kOutlivingFight);
    TitlePlayer title(driver);
    title.chooseVillageStart();
    driver.at(title.next() + 2, [] {
        PlayState* state = playState();
        state->bag().clear();
        state->bag().add(Database::instance()->tools().find("薬草"));
    });
    TitlePlayer camp(driver, title.next() + 30);
    camp.press(Buttons::kSkip);
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.down(2);
    camp.decide(); // 所持品
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // 薬草
    camp.wait(TitlePlayer::kMenuInputDelay);
    camp.decide(); // はい
    bool waiting = false;
    bool itemScreenClosed = false;
    driver.at(camp.next() + 4, [&] {
        const auto* site = static_cast<const FieldSite*>(playState()->site());
        const auto* menu = dynamic_cast<const CampMenu*>(playState()->campMenu());
        itemScreenClosed = menu && !menu->screen();
        waiting = site && site->encounterTransition() && !battle();
    });
    camp.wait(6);
    camp.press(Buttons::kCancel);
    FightSeen seen;
    watchTheFight(driver, seen);
    driver.setFrameLimit(camp.next() + 200);
    EXPECT_EQ(driver.run(), 0);
    EXPECT_TRUE(itemScreenClosed) << "the item's script ended";
    EXPECT_TRUE(waiting) << "the fight waits for the encounter transition";
    EXPECT_TRUE(seen.fought);
    EXPECT_EQ(seen.answer, 7) << "the fight ran the start block";
}

} // namespace
