#include "BattleFrameFixture.h"

#include "battle/BattleEndings.h"
#include "battle/CommandMenu.h"
#include "interface/menu/Widget.h"

#include "Tarvik/FileIO/Manager.h"
#include "Tarvik/Threading/Manager.h"

namespace {

const char* messageText(const PlayState& state, int32_t i)
{
    return static_cast<const Widget::Text*>(state.message(i).widget(0))->text().text();
}

} // namespace

using BattleFrameRules = BattleFrameTest;

TEST_F(BattleFrameRules, ABattleIsCountedAndABackAttackTurnsThePartyAround)
{
    join("剣士アルト", 0, 1);
    join("術師マリカ", 2, 3);
    for (int32_t situation : {0, 3}) {
        const int32_t before = integer("battleCount");
        fight(situation);
        EXPECT_EQ(integer("battleCount"), before + 1);
        ASSERT_EQ(battle->units.count(), 2);
        const Unit& alto = *battle->units.get(0);
        const Unit& marika = *battle->units.get(1);
        EXPECT_EQ(alto.x, situation == 3 ? 2 : 0) << situation;
        EXPECT_EQ(marika.x, situation == 3 ? 0 : 2) << situation;
        EXPECT_EQ(alto.y, 1);
        EXPECT_EQ(marika.y, 3);
        EXPECT_EQ(battle->prePhases.count(), 1);
        EXPECT_EQ(battle->phases.count(), 1);
        EXPECT_EQ(battle->situation, situation);
    }
}

TEST_F(BattleFrameRules, OneShotEventsStartOnePerCheckAndThePersistentOneAtEveryCheck)
{
    fight(0, {"1", "1", "0", "1"}, true);
    ASSERT_EQ(battle->events.size(), 4u);
    auto block = [&](int32_t i) { return &events.element(i)->block; };
    const std::vector<Script*> first = {block(0), block(3), &battle->script};
    EXPECT_EQ(battle->running, first);

    // Nothing new while a script waits.
    battle->startEvents();
    EXPECT_EQ(battle->running, first);

    battle->running.clear();
    battle->startEvents();
    const std::vector<Script*> second = {block(1), block(3), &battle->script};
    EXPECT_EQ(battle->running, second);

    battle->running.clear();
    battle->startEvents();
    const std::vector<Script*> third = {block(3), &battle->script};
    EXPECT_EQ(battle->running, third);
    EXPECT_EQ(battle->events[0], nullptr);
    EXPECT_EQ(battle->events[1], nullptr);
    EXPECT_NE(battle->events[2], nullptr);
    EXPECT_NE(battle->events[3], nullptr);
}

TEST_F(BattleFrameRules, EachFrameRunsOnlyTheFirstBusyStepInItsOrder)
{
    join("剣士アルト", 0, 1);
    fight(0);
    Unit& alto = *battle->units.first();

    // The opening pre-phase first, alone.
    EXPECT_EQ(battle->update(), 0);
    EXPECT_EQ(battle->prePhases.count(), 0);
    EXPECT_EQ(battle->running.size(), 1u);
    ASSERT_EQ(battle->phases.count(), 1);

    // A pause holds the scripts and phases.
    battle->pushWait(3);
    for (int32_t i = 0; i < 3; ++i) {
        battle->update();
        EXPECT_EQ(battle->running.size(), 1u) << i;
    }
    EXPECT_EQ(battle->prePhases.count(), 0) << "a pause of 3 lasts 3 frames";
    // Then a message.
    battle->queueMessage(alto, "構えている");
    battle->update();
    EXPECT_EQ(battle->running.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return battle->messages.count() == 0; }));

    // The queued script runs, then the Start phase, which queues the
    // scripts again; then a new turn begins.
    battle->update();
    EXPECT_TRUE(battle->running.empty());
    battle->update();
    EXPECT_EQ(battle->phases.count(), 0);
    EXPECT_EQ(battle->running.size(), 1u);
    ASSERT_TRUE(runUntil([&] { return battle->running.empty(); }, 3));
    battle->update();
    ASSERT_EQ(battle->phases.count(), 1);
    EXPECT_NE(dynamic_cast<Battle::Command*>(battle->phases.first()), nullptr);

    // An ending waits behind a message and then runs alone.
    battle->queueMessage(alto, "構えている");
    battle->over(0);
    battle->update();
    auto* ending = dynamic_cast<Battle::Break*>(battle->ending.get());
    ASSERT_NE(ending, nullptr);
    EXPECT_EQ(ending->count, 0);
    ASSERT_TRUE(runUntil([&] { return battle->messages.count() == 0; }));
    battle->update();
    EXPECT_EQ(ending->count, 1);
}

TEST_F(BattleFrameRules, TheOpeningAnnouncesWhoStrikesFirst)
{
    const char* texts[] = {nullptr, "先手を取った！", "奇襲だ！", "バックアタック！"};
    for (int32_t situation = 0; situation < 4; ++situation) {
        state = std::make_unique<PlayState>();
        fight(situation);
        Battle::Start start(*battle);
        EXPECT_EQ(start.update(), 1);
        if (texts[situation]) {
            ASSERT_EQ(state->messageCount(), 1) << situation;
            EXPECT_STREQ(messageText(*state, 0), texts[situation]);
        } else {
            EXPECT_EQ(state->messageCount(), 0);
        }
    }
}

TEST_F(BattleFrameRules, ATurnEndWithNothingToDoEndsOnItsFourthUpdate)
{
    fight(2);
    battle->fieldEffect = 1;
    Battle::TurnEnd end(*battle);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(end.update(), 0) << i;
    }
    EXPECT_EQ(end.update(), 1);
    EXPECT_EQ(battle->turn, 1);
    EXPECT_EQ(battle->situation, 0);
    EXPECT_EQ(battle->fieldEffect, 0);
    EXPECT_EQ(battle->prePhases.count(), 1); // the opening, never run here
}

TEST_F(BattleFrameRules, PoisonAtTheTurnEndPausesAndSettles)
{
    fight();
    Unit& rat = enemyInFight(0, 0);
    rat.applyEffect(stateNamed("毒"), 50);
    const int32_t hp = rat.hp;
    const int32_t damage = rat.poisonDamage();
    ASSERT_GT(damage, 0);
    battle->prePhases.clear();
    Battle::TurnEnd end(*battle);
    EXPECT_EQ(end.update(), 0);
    EXPECT_EQ(rat.hp, hp - damage);
    ASSERT_EQ(battle->prePhases.count(), 1);
    EXPECT_EQ(dynamic_cast<Battle::Wait*>(battle->prePhases.first())->frames, 60);
    EXPECT_TRUE(end.settle);
    EXPECT_EQ(end.update(), 0);
    EXPECT_FALSE(end.settle);

    // The poison's number shows in white, the recovery's after it in green.
    Nml::Document document;
    document.parse("passive{ ability{ name 自動回復; level 30; } }", true);
    Database::PassiveList recovery;
    recovery.read(*document.child(0));
    rat.passives.merge(recovery);
    EXPECT_EQ(end.update(), 0);
    ASSERT_EQ(rat.messages.count(), 2);
    const auto* poison = dynamic_cast<const Unit::DamageMessage*>(rat.messages.get(0));
    const auto* recovered = dynamic_cast<const Unit::DamageMessage*>(rat.messages.get(1));
    ASSERT_NE(poison, nullptr);
    ASSERT_NE(recovered, nullptr);
    EXPECT_EQ(poison->color, 0xffffffffu);
    EXPECT_EQ(recovered->color, 0xff80ff80u);
}

TEST_F(BattleFrameRules, WhoChoosesDependsOnTheFirstStrike)
{
    join("剣士アルト", 0, 1);
    for (int32_t situation : {0, 1, 2}) {
        fight(situation);
        Unit& rat = enemyInFight(0, 0, "弓鼠");
        Battle::Command command(*battle);
        EXPECT_EQ(command.menus.count(), situation == 2 ? 0 : 1) << situation;
        if (situation == 2) {
            // The lead-in's 60 frames play out, then only the enemies choose.
            for (int32_t i = 0; i < 60; ++i) {
                EXPECT_EQ(command.update(), 0);
            }
            EXPECT_EQ(command.update(), 1);
            EXPECT_GT(rat.reserved.count(), 0);
            EXPECT_EQ(battle->units.first()->reserved.count(), 0);
        }
    }
    // The party strikes first: its reservations stand, the enemies wait.
    fight(1);
    Unit& rat = enemyInFight(0, 0, "弓鼠");
    Unit& alto = *battle->units.first();
    alto.reserve(3, ability("遠撃"), 1, 0, 0);
    Battle::Command command(*battle);
    EXPECT_EQ(command.menus.count(), 0);
    for (int32_t i = 0; i <= Battle::Command::kLeadIn; ++i) {
        command.update();
    }
    EXPECT_EQ(rat.reserved.count(), 0);
    EXPECT_EQ(alto.reserved.count(), 1);
}

TEST_F(BattleFrameRules, ACastPhaseWithNobodyReadyEndsTheTurn)
{
    fight();
    enemyInFight(0, 0);
    battle->phases.clear();
    battle->requestTurnEnd();
    Battle::Cast cast(*battle);
    EXPECT_FALSE(battle->turnEndRequested);
    EXPECT_EQ(cast.update(), 1);
    ASSERT_EQ(battle->phases.count(), 1);
    EXPECT_NE(dynamic_cast<Battle::TurnEnd*>(battle->phases.first()), nullptr);
}

// A turn end that a script asks for during the cast phase still lets the
// phase draw the turn order of every ready unit before it ends the turn, so
// the draws after it are the same as when the script asks a frame later.
TEST_F(BattleFrameRules, ATurnEndAskedForInTheCastPhaseStillDrawsTheTurnOrder)
{
    join("剣士アルト", 0, 1);
    fight();
    Unit& rat = enemyInFight(0, 1);
    Unit& alto = *battle->units.first();
    for (Unit* unit : {&alto, &rat}) {
        unit->reserve(3, ability("殴り"), unit == &alto ? 1 : 0, 0, 1);
        unit->chargeTurns = 0;
    }
    battle->phases.clear();
    Battle::Cast cast(*battle);
    battle->requestTurnEnd();
    GameRandom::destroy();
    GameRandom::createSeeded(1234);
    Tarvik::Random mirror = Tarvik::Random::create(1234);

    EXPECT_EQ(cast.update(), 1);
    ASSERT_EQ(battle->phases.count(), 1);
    EXPECT_NE(dynamic_cast<Battle::TurnEnd*>(battle->phases.first()), nullptr);
    EXPECT_EQ(cast.actions.count(), 0);
    // One draw for each of the two ready units, then the fight goes on from there.
    mirror.getFloat(1.0f);
    mirror.getFloat(1.0f);
    EXPECT_EQ(GameRandom::instance()->next(), mirror.getInt());
}

TEST_F(BattleFrameRules, AnActorsActionIsCastThenItsResultsAreWritten)
{
    join("剣士アルト", 0, 1);
    fight();
    Unit& rat = enemyInFight(0, 1);
    Unit& alto = *battle->units.first();
    alto.reserve(3, ability("殴り"), 1, 0, 1);
    alto.chargeTurns = 0;
    battle->phases.clear();
    auto* cast = new Battle::Cast(*battle);
    battle->phases.add(cast);
    const int32_t hp = rat.hp;

    EXPECT_EQ(cast->update(), 0);
    ASSERT_EQ(cast->actions.count(), 1);
    ASSERT_EQ(cast->casts.count(), 1);
    EXPECT_EQ(cast->leadIn, 16);
    // The lead-in, the cast itself, then the results.
    ASSERT_TRUE(runUntil([&] { return cast->casts.count() == 0; }, 400));
    EXPECT_EQ(rat.hp, hp);
    EXPECT_EQ(battle->finishedCasts.count(), 1);
    cast->update();
    EXPECT_EQ(cast->actions.count(), 0);
    EXPECT_LT(rat.hp, hp);
    EXPECT_EQ(cast->update(), 1);
}

TEST_F(BattleFrameRules, AFightWithoutAFoundSceneStandsInAnEmptyOne)
{
    // No field site gives a scene, and the named one is not on disk.
    testing::internal::CaptureStderr();
    battle = std::make_unique<Battle>(state.get(), nullptr, nullptr, 0);
    Tarvik::Threading::Manager::create(0);
    Tarvik::FileIO::Manager::create(nullptr, 0, 1);
    battle = std::make_unique<Battle>(state.get(), "無い", nullptr, 0);
    Tarvik::FileIO::Manager::destroy();
    Tarvik::Threading::Manager::destroy();
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("Battle : no scene is named for this fight"), std::string::npos) << log;
    EXPECT_NE(log.find(".txt does not exist; the fight stands in an empty one"), std::string::npos) << log;
    EXPECT_EQ(battle->scene.containerCount(), 0);
    EXPECT_EQ(integer("battleCount"), 2);
}

// The encounter script ends every fight: one that holds no "over", in none
// of its blocks nor in a file it runs, is refused when the first fight loads
// it, naming it, rather than played as a fight that never ends.
TEST_F(BattleFrameRules, AnEncounterScriptThatCanEndNoFightIsRefusedAtLoad)
{
    FakeDocuments::set("src/data/encounter/more.txt", "if{ party(1); over{ result 1; } }");
    FakeDocuments::set("src/data/encounter/less.txt", "log{ 終わらない; }");
    // An "over" nine runs down, and a file that runs itself six times over
    // (walked once, not six times per run).
    for (int i = 1; i <= 9; ++i) {
        const std::string next = "run{ src/data/encounter/chain" + std::to_string(i + 1) + ".txt; }";
        FakeDocuments::set(("src/data/encounter/chain" + std::to_string(i) + ".txt").c_str(),
                           i < 9 ? next.c_str() : "over{ result 1; }");
    }
    std::string itself;
    for (int i = 0; i < 6; ++i) {
        itself += "if{ party(" + std::to_string(i) + "); run{ src/data/encounter/itself.txt; } }";
    }
    FakeDocuments::set("src/data/encounter/itself.txt", itself.c_str());
    const struct {
        const char* script;
        bool refused;
    } cases[] = {
        {"", true},
        {"// nothing but a comment\n", true},
        {"if{ =party(0); log{ 負け; } }", true},
        {"run{ src/data/encounter/less.txt; }", true},
        {"if{ =party(1); if{ 1; over{ result 1; } } }", false},
        {"run{ src/data/encounter/more.txt; }", false},
        {"run{ src/data/encounter/chain1.txt; }", false},
        {"run{ src/data/encounter/itself.txt; } run{ src/data/encounter/script.txt; }", true},
    };
    for (const auto& c : cases) {
        FakeDocuments::set(Battle::kEncounterScript, c.script);
        if (c.refused) {
            EXPECT_DEATH(fight(), "Battle : src/data/encounter/script.txt has no \"over\" command: no fight could end")
                << c.script;
        } else {
            fight();
            EXPECT_NE(battle, nullptr) << c.script;
        }
    }
}
