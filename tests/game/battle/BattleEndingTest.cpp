#include "BattleFrameFixture.h"

#include "battle/BattleEndings.h"
#include "battle/Spoils.h"
#include "flow/play/GainList.h"
#include "interface/menu/Widget.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"
#include "picture/manager/Manager.h"
#include "script/ScriptHost.h"

#include <cmath>
#include <cstring>
#include <set>

namespace {

const char* firstLine(const MenuWindow& window)
{
    return static_cast<const Widget::Text*>(window.widget(0))->text().text();
}

bool endsWith(const char* text, const char* end)
{
    const size_t n = std::strlen(text);
    const size_t m = std::strlen(end);
    return n >= m && std::strcmp(text + n - m, end) == 0;
}

// Counts the returns to the title a game over asks for.
class TitleWatch : public ScriptHost::Sequence {
public:
    ScriptHost::PlayState* playState() override { return nullptr; }
    int32_t count() const override { return 0; }
    void requestTitle() override { ++requests; }

    int32_t requests = 0;
};

} // namespace

using BattleEndingTest = BattleFrameTest;

TEST_F(BattleEndingTest, AVictoryPaysTheSpoilsAndTheGrowth)
{
    join("見習い育成", 0, 1);
    fight();
    // Far below its level: it grows.
    StatusValues& status = battle->units.first()->member->status;
    status.SP = 0;
    status.strength = 1;
    Unit& rat = enemyInFight(0, 0, "宝鼠");
    const int32_t worth = rat.member->status.rating();
    rat.hp = 0;
    battle->removeFallen();
    EXPECT_EQ(battle->units.count(), 1);
    EXPECT_EQ(battle->spoils.money, 30);
    EXPECT_EQ(battle->spoils.techniquePoints, worth);
    ASSERT_EQ(battle->spoils.drops.size(), 1u);
    EXPECT_EQ(battle->spoils.drops[0], tool("木の剣"));

    battle->over(1);
    battle->over(0);
    EXPECT_EQ(integer("battleResult"), 1);
    auto* win = dynamic_cast<Battle::Win*>(battle->ending.get());
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->update(), 0);
    EXPECT_TRUE(win->rewarded);
    EXPECT_EQ(integer("winCount"), 1);
    EXPECT_EQ(state->gains().money(), 30);
    EXPECT_EQ(state->gains().itemCount(), 1);
    ASSERT_EQ(state->messageCount(), 1);
    EXPECT_EQ(std::string(firstLine(state->message(0))), std::to_string(worth) + " 技術点");
    ASSERT_GT(win->windows.count(), 0);
    for (List<Battle::Win::ResultWindow>::Iterator i(win->windows); !i.atEnd(); i.next()) {
        EXPECT_EQ(i.current()->unit, battle->units.first());
    }
    EXPECT_TRUE(endsWith(firstLine(win->windows.first()->window), "がアップ！"));

    // Once the windows are read the spoils show, then the picture fades.
    win->windows.clear();
    win->update();
    EXPECT_EQ(state->messageCount(), 2);
    EXPECT_EQ(state->gains().money(), 0);
}

// The spoils sum the money and the technique points of the fallen and keep,
// value by value, the highest among them, whichever member brought it.
TEST_F(BattleEndingTest, TheSpoilsKeepTheHighestOfEachValue)
{
    Member rich;
    Member poor;
    rich.setUpFromEnemy(enemy("宝鼠"), 20, 1.0f);
    poor.setUpFromEnemy(enemy("小判鼠"), 20, 1.0f);
    const int32_t richValues[] = {100, 0, 7, 20, 10, 3, 50, 1};
    const int32_t poorValues[] = {60, 4, 2, 25, 9, 30, 5, 8};
    const int32_t highest[] = {100, 4, 7, 25, 10, 30, 50, 8};
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        rich.status[i] = richValues[i];
        poor.status[i] = poorValues[i];
    }
    Spoils spoils;
    spoils.add(rich);
    spoils.add(poor);
    EXPECT_EQ(spoils.money, 30 + 5);
    EXPECT_EQ(spoils.techniquePoints, rich.status.rating() + poor.status.rating());
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        EXPECT_EQ(spoils.highest[i], highest[i]) << "value " << i;
    }
    // At the end of the int range the sums stay there.
    spoils.money = INT32_MAX;
    spoils.techniquePoints = INT32_MAX;
    spoils.add(rich);
    EXPECT_EQ(spoils.money, INT32_MAX);
    EXPECT_EQ(spoils.techniquePoints, INT32_MAX);
}

// A drop of chance 30 comes on a roll of 29, not on 30.
TEST_F(BattleEndingTest, ADropComesOnARollBelowItsChance)
{
    Member fallen;
    fallen.setUpFromEnemy(enemy("小判鼠"), 20, 1.0f);
    for (const int32_t roll : {29, 30}) {
        reseedSoThat([roll](Tarvik::Random& mirror) { return mirror.getInt(100) == roll; });
        Spoils spoils;
        spoils.add(fallen);
        EXPECT_EQ(spoils.drops.size(), roll < 30 ? 1u : 0u) << "roll " << roll;
    }
}

// The counters a save carries may stand at the end of the int range; a
// fight, a win and an escape leave them there.
TEST_F(BattleEndingTest, CountersAtTheEndOfTheIntRangeStayThere)
{
    join("剣士アルト", 0, 1);
    for (const char* counter : {"battleCount", "winCount", "escapeCount"}) {
        integer(counter) = INT32_MAX;
    }
    fight();
    EXPECT_EQ(integer("battleCount"), INT32_MAX);
    battle->over(1);
    battle->over(0);
    ASSERT_NE(battle->ending.get(), nullptr);
    battle->ending->update();
    EXPECT_EQ(integer("winCount"), INT32_MAX);
    battle->escape();
    Battle::Escape escape(*battle);
    EXPECT_EQ(integer("escapeCount"), INT32_MAX);
}

TEST_F(BattleEndingTest, AnEscapeCostsEnergyAndEndsAfterTheDrain)
{
    join("剣士アルト", 0, 1);
    fight();
    integer("energy") = 1000;
    battle->escape();
    battle->over(1);
    EXPECT_NE(dynamic_cast<Battle::Escape*>(battle->ending.get()), nullptr);
    EXPECT_EQ(integer("battleResult"), 0);
    EXPECT_EQ(integer("escapeCount"), 1);
    int32_t updates = 0;
    while (battle->ending->update() == 0 && updates < 2000) {
        ++updates;
    }
    EXPECT_LT(updates, 2000);
    EXPECT_GE(updates, 59);
    EXPECT_EQ(integer("energy"), 980);
}

// When the fight is decided, won, lost or fled, the label of its last
// action slides out before the result windows come up.
TEST_F(BattleEndingTest, TheEndingSendsTheNoticesOut)
{
    fight();
    for (int32_t result : {1, -1, 2}) {
        SCOPED_TRACE(result);
        battle->ending.reset();
        battle->addNotice("攻撃", 0);
        for (int32_t frame = 1; frame <= 100; ++frame) {
            battle->updateNotices();
        }
        if (result == 2) {
            battle->escape();
        } else {
            battle->over(result);
        }
        for (int32_t frame = 1; frame < SlidingNotice::kSlide; ++frame) {
            battle->updateNotices();
        }
        EXPECT_EQ(battle->notices.count(), 1);
        battle->updateNotices();
        EXPECT_EQ(battle->notices.count(), 0);
    }
}

TEST_F(BattleEndingTest, ABreakFadesOutInSixtyFrames)
{
    fight();
    battle->over(0);
    EXPECT_EQ(integer("battleResult"), 0);
    for (int32_t i = 1; i < 60; ++i) {
        EXPECT_EQ(battle->ending->update(), 0) << i;
    }
    EXPECT_EQ(battle->ending->update(), 1);
    battle->over(2);
    EXPECT_NE(dynamic_cast<Battle::Break*>(battle->ending.get()), nullptr);
}

TEST_F(BattleEndingTest, AGameOverAsksForTheTitleAfterItsHundredAndTwentySecondUpdate)
{
    TitleWatch watch;
    ScriptHost::Sequence* previous = ScriptHost::sequence();
    ScriptHost::setSequence(&watch);
    fight();
    battle->over(-1);
    EXPECT_EQ(integer("battleResult"), -1);
    // Its 91st update zooms the camera out to half and starts the fade.
    Picture::Manager& manager = *Picture::Manager::instance();
    for (int32_t i = 1; i <= 121; ++i) {
        EXPECT_EQ(battle->ending->update(), 0);
        if (i == 90 || i == 91) {
            EXPECT_EQ(manager.camera().fieldOfViewScale.target() == 0.5f, i == 91) << i;
            EXPECT_EQ(manager.fadeTarget() == 255, i == 91) << i;
        }
    }
    EXPECT_EQ(watch.requests, 0);
    EXPECT_EQ(battle->ending->update(), 0);
    EXPECT_EQ(watch.requests, 1);
    ScriptHost::setSequence(previous);
}

// An ordinary defeat gives the fallen model the length of the defeat
// picture's animation to live; a boss flashes white for 2 frames at its
// 26th and 86th frame and is hidden from its 121st.
TEST_F(BattleEndingTest, DefeatsLiveTheirAnimationAndABossFlashesTwice)
{
    FakeDocuments::set(DefeatAnimations::kPicturePath, "animation{ name down; time 37; }");
    fight();
    Unit& rat = enemyInFight(0, 0);
    Unit& boss = enemyInFight(1, 1);
    boss.destroyEffect = 1;
    Picture::Instance* fallen = rat.instance;
    Picture::Instance* bossModel = boss.instance;
    rat.hp = 0;
    boss.hp = 0;
    battle->removeFallen();
    battle->defeats.update();
    EXPECT_EQ(fallen->lifetime(), 37);
    for (int32_t i = 1; i < DefeatAnimations::kNormalFrames; ++i) {
        battle->defeats.update();
    }
    ASSERT_EQ(battle->defeats.normal.count(), 0);

    // From the 122nd frame a copy of the boss each frame, additive for 2
    // updates, t = (frame - 121) / 60 of the way: moved within 24 t^2 and
    // lowered by t^2 x size / 4 (鼠 is 200 high).
    Tarvik::Math::Vector3 bossAt;
    bossModel->position.value(bossAt);
    std::set<const Picture::Instance*> copies;
    float widest = 0.0f;
    std::vector<int32_t> flashes;
    int32_t hiddenFrom = 0;
    for (int32_t frame = 1; battle->defeats.update() == 0 && frame < 1000; ++frame) {
        if (frame == 60) {
            EXPECT_FLOAT_EQ(Picture::Manager::instance()->camera().fieldOfViewScale.target(), 2.0f * 1.3f);
        }
        for (int32_t i = 0; i < battle->pool.count(); ++i) {
            const Picture::Instance& copy = battle->pool.instance(i);
            if (!copy.isAlive() || copy.baseState.blendMode != 2 || !copies.insert(&copy).second) {
                continue;
            }
            EXPECT_GT(frame, 121);
            EXPECT_EQ(copy.lifetime(), 2) << frame;
            const float t = static_cast<float>(frame - 121) / 60.0f;
            Tarvik::Math::Vector3 at;
            copy.position.value(at);
            EXPECT_NEAR(bossAt.z - at.z, t * t * 50.0f, 1e-3f) << frame;
            const float spread = std::hypot(at.x - bossAt.x, at.y - bossAt.y) / (24.0f * t * t);
            EXPECT_LE(spread, 1.0001f) << frame;
            widest = std::max(widest, spread);
        }
        if (battle->flashFrames != 0) {
            EXPECT_EQ(battle->flashFrames, 2) << frame;
            EXPECT_EQ(battle->flashColor.toARGB(), 0x80ffffffu) << frame;
            flashes.push_back(frame);
            battle->flashFrames = 0;
        }
        if (hiddenFrom == 0 && battle->defeats.boss.count() > 0 && !bossModel->isVisible()) {
            hiddenFrom = frame;
        }
    }
    EXPECT_EQ(flashes, (std::vector<int32_t>{26, 86}));
    EXPECT_EQ(hiddenFrom, 121);
    EXPECT_EQ(copies.size(), 60u);
    EXPECT_GT(widest, 0.9f) << "some copy strays near the edge of its disc";
}

TEST_F(BattleEndingTest, OrdinaryDefeatsPlayBeforeBossesAndOthersStayWhereTheyFell)
{
    fight();
    Unit& first = enemyInFight(0, 0);
    Unit& boss = enemyInFight(1, 1);
    Unit& statue = enemyInFight(2, 2);
    boss.destroyEffect = 1;
    statue.destroyEffect = 2;
    for (Unit* unit : {&first, &boss, &statue}) {
        unit->hp = 0;
    }
    battle->removeFallen();
    EXPECT_EQ(battle->units.count(), 0);
    EXPECT_EQ(battle->defeats.normal.count(), 1);
    EXPECT_EQ(battle->defeats.boss.count(), 1);
    EXPECT_EQ(battle->defeats.remaining.count(), 1);
    int32_t busy = 0;
    while (battle->defeats.update() == 0 && busy < 1000) {
        ++busy;
        if (busy == DefeatAnimations::kNormalFrames) {
            EXPECT_EQ(battle->defeats.normal.count(), 0);
            EXPECT_EQ(battle->defeats.boss.count(), 1);
        }
    }
    EXPECT_EQ(busy, 16 + 181);
    EXPECT_EQ(battle->defeats.remaining.count(), 1);
}
