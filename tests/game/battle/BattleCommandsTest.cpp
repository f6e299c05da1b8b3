#include "BattleFrameFixture.h"

#include "battle/BattleCommands.h"
#include "battle/BattleEndings.h"
#include "database/EncounterTable.h"
#include "database/RaceTable.h"
#include "field/site/FieldEncounter.h"
#include "picture/instance/Instance.h"
#include "picture/manager/Camera.h"
#include "field/site/FieldCommands.h"
#include "flow/commands/FlowCommands.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"
#include "script/CommandNumbers.h"
#include "script/ScriptHost.h"
#include "script/ScriptLoad.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

// The expressions read the game through the sequence: here the test's play
// state.
class TestSequence : public ScriptHost::Sequence {
public:
    explicit TestSequence(PlayState& state) : mState(state) {}
    ScriptHost::PlayState* playState() override { return &mState.scriptHost(); }
    int32_t count() const override { return 0; }
    void requestTitle() override {}

private:
    PlayState& mState;
};

// A field that only takes the battles handed to its encounter transition.
class EncounterSite : public PlayModes::FieldSite {
public:
    ~EncounterSite() override { delete battle; }
    int32_t update() override { return 0; }
    const Database::Site* siteRecord() const override { return nullptr; }
    void enterSite(const Database::Site&) override {}
    void resume() override {}
    const char* encounterScene() const override { return "野原"; }
    void beginEncounter(PlayModes::Battle* handed) override
    {
        delete battle;
        battle = handed;
    }
    void save(Nml::Element&) const override {}
    bool load(const Nml::Element&, String&) override { return true; }
    bool isTouching(const char*, const char*) const override { return false; }
    const FieldSymbol* findSymbol(const char*) const override { return nullptr; }
    bool isStandingOn(const char*, int32_t) const override { return false; }
    bool isStepping(const char*, int32_t) const override { return false; }

    PlayModes::Battle* battle = nullptr;
};

// The battle commands run by scripts of the test's play state, with an
// encounter script that never ends the fight itself; the race 十二 spreads
// its twelve members 段0 .. 段11 0.1 apart, and "trace" records which blocks
// ran.
class BattleCommandsTest : public BattleFrameTest {
protected:
    void addDocuments() override
    {
        BattleFrameTest::addDocuments();
        FakeDocuments::set(Battle::kEncounterScript, "if{ 0; over{ result 1; } }");
        FakeDocuments::set("src/data/map/head.txt",
                           (std::string(kHead) + " int battleResult; int escapeCount; int trace;").c_str());
        std::string enemies = kEnemies;
        std::string race = "ring 十二;\nrace{ name 十二;";
        for (int32_t i = 0; i < 12; ++i) {
            const std::string name = "段" + std::to_string(i);
            enemies += "enemy{ name " + name + "; model 鼠; level 1,100; status{ HP 100; } defense{ } }\n";
            race += " member " + name + ";";
        }
        FakeDocuments::set("src/data/enemy.txt", enemies.c_str());
        FakeDocuments::set("src/data/race.txt", (race + " }").c_str());
        FakeDocuments::set(Script::LastEscape::kPicturePath, "animation{ name 脱出; time 1; }");
    }

    void SetUp() override
    {
        BattleFrameTest::SetUp();
        BattleCommands::registerAll();
        // The fight that the tests fill and hand to the play state.
        fight();
        sequence = std::make_unique<TestSequence>(*state);
        outerSequence = ScriptHost::sequence();
        ScriptHost::setSequence(sequence.get());
    }

    void TearDown() override
    {
        ScriptHost::setSequence(outerSequence);
        BattleFrameTest::TearDown();
    }

    // Loads the commands into a script of their own, which outlives every
    // battle it builds, and runs it to its end or first yield; returns what
    // was logged.
    std::string run(const std::string& text)
    {
        Nml::Document document;
        EXPECT_TRUE(document.parse(text.c_str(), true)) << text;
        scripts.push_back(std::make_unique<Script>());
        testing::internal::CaptureStderr();
        scripts.back()->load(document.root(), state->scriptHost());
        scripts.back()->run(state->scriptHost());
        return testing::internal::GetCapturedStderr();
    }

    // The last script once more, from its start.
    std::string rerun()
    {
        testing::internal::CaptureStderr();
        scripts.back()->run(state->scriptHost());
        return testing::internal::GetCapturedStderr();
    }

    // The fixture's battle becomes the play state's battle mode.
    Battle& inPlay()
    {
        state->setBattle(battle.release());
        return *playedBattle();
    }

    Battle* playedBattle() const { return dynamic_cast<Battle*>(state->battle()); }

    // Updates the play state's battle until the predicate holds; false after
    // the limit or once the fight is over.
    template <typename Until>
    bool playUntil(Until until, int32_t limit = 2000)
    {
        for (int32_t i = 0; i < limit && playedBattle(); ++i) {
            if (until()) {
                return true;
            }
            if (playedBattle()->update() != 0) {
                break;
            }
        }
        return until();
    }

    Unit& namedEnemy(const char* nickName, const char* type = "鼠")
    {
        Unit& unit = enemyUnit(2, static_cast<int32_t>(battle->units.count()) % 5, type);
        unit.nickName.assign(nickName);
        return unit;
    }

    static const char* typeOf(const Unit& unit) { return unit.member->enemyType()->name.text(); }

    std::unique_ptr<TestSequence> sequence;
    ScriptHost::Sequence* outerSequence = nullptr;
    std::vector<std::unique_ptr<Script>> scripts;
};

TEST_F(BattleCommandsTest, BattleReadsItsMusicEscapeAndOpeningAndYields)
{
    struct Case {
        const char* attributes;
        const char* bgm;
        bool escape;
        int32_t situation;
    };
    const Case cases[] = {
        {"", "通常戦闘", true, 0},
        {"BGM ボス戦; escape 0; encounter backAttacked;", "ボス戦", false, 3},
        {"encounter forestall; escape 2;", "通常戦闘", true, 1},
        {"encounter forestalled;", "通常戦闘", true, 2},
        {"encounter even;", "通常戦闘", true, 0},
        {"encounter sideways;", "通常戦闘", true, 0},
    };
    for (const Case& c : cases) {
        const std::string text = std::string("battle{ scene 野原; ") + c.attributes + " start{ } }";
        run(text);
        EXPECT_EQ(scripts.back()->cursor(), 1) << text; // next and yield
        Battle* fight = playedBattle();
        ASSERT_NE(fight, nullptr) << text;
        EXPECT_STREQ(fight->bgm.text(), c.bgm) << text;
        EXPECT_EQ(fight->escapeAllowed, c.escape) << text;
        EXPECT_EQ(fight->situation, c.situation) << text;
        state->setBattle(nullptr);
    }
}

TEST_F(BattleCommandsTest, OnAFieldTheBattleWaitsForTheEncounterTransition)
{
    EncounterSite* site = new EncounterSite();
    state->setSite(site);
    run("battle{ BGM ボス戦; start{ } }");
    EXPECT_EQ(state->battle(), nullptr);
    Battle* fight = dynamic_cast<Battle*>(site->battle);
    ASSERT_NE(fight, nullptr);
    EXPECT_STREQ(fight->bgm.text(), "ボス戦");
}

TEST_F(BattleCommandsTest, StartThenOneEventPerCheckWithTheScriptBlockAtEveryCheck)
{
    // Both events hold from the start; each check queues one of them.
    run("battle{ scene 野原;"
        " event{ 1; let{ name trace; value int(trace)*10+2; } }"
        " script{ let{ name trace; value int(trace)*10+4; } }"
        " start{ let{ name trace; value int(trace)*10+1; } }"
        " event{ 1; let{ name trace; value int(trace)*10+3; } } }");
    ASSERT_TRUE(playUntil([&] { return integer("trace") >= 100000; }));
    EXPECT_EQ(integer("trace"), 142434);
}

// The script that built a fight may go before the fight runs its blocks: a
// new game's start script after its first call, an item's script when the
// camp closes while the field's encounter transition still holds the fight.
TEST_F(BattleCommandsTest, AFightOutlivesTheScriptThatBuiltIt)
{
    for (const bool onField : {false, true}) {
        integer("trace") = 0;
        EncounterSite* site = onField ? new EncounterSite() : nullptr;
        state->setSite(site);
        run("battle{ scene 野原; event{ 1; let{ name trace; value int(trace)*10+2; } }"
            " start{ let{ name trace; value int(trace)*10+1; } } }");
        scripts.clear();
        if (site) {
            ASSERT_NE(site->battle, nullptr);
            state->setBattle(site->battle);
            site->battle = nullptr;
        }
        ASSERT_TRUE(playUntil([&] { return integer("trace") >= 12; })) << onField;
        EXPECT_EQ(integer("trace"), 12) << onField;
        state->setBattle(nullptr);
        state->setSite(nullptr);
    }
}

TEST_F(BattleCommandsTest, ABattleWithoutStartOpensWithNothingScripted)
{
    const std::string log = run("battle{ scene 野原; script{ let{ name trace; value 7; } } }");
    EXPECT_NE(log.find("battle without a start block"), std::string::npos) << log;
    ASSERT_TRUE(playUntil([&] { return integer("trace") == 7; }));
}

TEST_F(BattleCommandsTest, ABattleInProgressIsNotReplacedByAnother)
{
    Battle& fight = inPlay();
    const std::string log = run("battle{ scene 野原; start{ } }");
    EXPECT_NE(log.find("battle: a battle is already in progress"), std::string::npos) << log;
    EXPECT_EQ(playedBattle(), &fight);
    EXPECT_EQ(scripts.back()->cursor(), 1);
}

TEST_F(BattleCommandsTest, OverKeepsTheFirstEnding)
{
    Battle& fight = inPlay();
    run("over{ result -1; } over{ result 1; }");
    EXPECT_NE(dynamic_cast<Battle::GameOver*>(fight.ending.get()), nullptr);
    EXPECT_EQ(integer("battleResult"), -1);
}

// A result past -1 to 1 ends nothing, as the battle takes it, rather than
// the ending at the range's nearer end; the script is told where it stands.
TEST_F(BattleCommandsTest, OverPastItsResultsEndsNothing)
{
    Battle& fight = inPlay();
    integer("battleResult") = 7;
    const std::string log = run("over{ result 2; } over{ result -2; }");
    EXPECT_FALSE(fight.ending.isSet());
    EXPECT_EQ(integer("battleResult"), 7);
    EXPECT_NE(log.find("root/over: result lies outside -1 to 1 (the ending: 1 a win, 0 a break, -1 the game's end): "
                       "\"2\""),
              std::string::npos)
        << log;
}

TEST_F(BattleCommandsTest, GradeAndRankAreWrittenAsPercentages)
{
    Battle& fight = inPlay();
    run("createEnemy{ name 鼠; position 1,2; grade 150; nickName 親分; destroyEffect 1; }"
        " createRace{ name 十二; rank 20; grade 50; nickName 頭; destroyEffect 2; }"
        " createRace{ name 十二; }");
    ASSERT_EQ(fight.units.count(), 3);
    const Unit& boss = *fight.units.get(0);
    EXPECT_EQ(boss.x, 1);
    EXPECT_EQ(boss.y, 2);
    EXPECT_EQ(boss.hp, 150);
    EXPECT_STREQ(boss.nickName.text(), "親分");
    EXPECT_EQ(boss.destroyEffect, 1);
    // Level ratio 0: the rank alone lifts the leader to the member at 0.2.
    const Unit& leader = *fight.units.get(1);
    EXPECT_STREQ(typeOf(leader), "段2");
    EXPECT_EQ(leader.hp, 50);
    EXPECT_STREQ(leader.nickName.text(), "頭");
    EXPECT_EQ(leader.destroyEffect, 2);
    EXPECT_STREQ(typeOf(*fight.units.get(2)), "段0");
    EXPECT_EQ(fight.units.get(2)->hp, 100);
}

// A number past what it stands for is told and kept at the range's end: a
// cell of the enemy side, a grade of a thousand times, a defeat style.
TEST_F(BattleCommandsTest, EnemyNumbersPastTheirRangeAreKeptAtItsEnd)
{
    Battle& fight = inPlay();
    const std::string log =
        run("createEnemy{ name 鼠; position 7,-3; grade 200000; destroyEffect 9; } createEnemy{ name 鼠; grade 0; }");
    ASSERT_EQ(fight.units.count(), 2);
    const Unit& strong = *fight.units.get(0);
    EXPECT_EQ(strong.x, 2);
    EXPECT_EQ(strong.y, 0);
    EXPECT_EQ(strong.hp, 100000);
    EXPECT_EQ(strong.destroyEffect, 2);
    EXPECT_EQ(fight.units.get(1)->hp, 1);
    for (const char* line : {"root/createEnemy: position lies outside 0 to 2 (the row of the enemy side an enemy "
                             "stands on): \"7\"",
                             "root/createEnemy: position lies outside 0 to 4", "root/createEnemy: grade lies outside 1 "
                                                                               "to 100000",
                             "root/createEnemy: destroyEffect lies outside 0 to 2"}) {
        EXPECT_NE(log.find(line), std::string::npos) << line << "\n" << log;
    }
}

// Every number of every script command, one past each end of its range, is
// told at the element that holds it, naming the document, the command and
// what the number stands for, as the declaration gives them: a command that
// read a number without its declaration would say nothing.
TEST_F(BattleCommandsTest, EveryCommandNumberPastItsRangeIsToldWhereItStands)
{
    FlowCommands::registerAll();
    registerFieldCommands();
    const std::string document = "src/data/map/world/past.txt";
    int32_t told = 0;
    for (const Nml::NumberTable* table : Nml::NumberTable::all()) {
        const std::string record = table->record();
        if (std::string(table->document()) != CommandNumbers::kFolders[0] || record.rfind("*.", 0) != 0) {
            continue;
        }
        std::vector<std::string> path;
        for (std::size_t from = 2, dot; from <= record.size(); from = dot + 1) {
            dot = std::min(record.find('.', from), record.size());
            path.push_back(record.substr(from, dot - from));
        }
        for (const Nml::NumberDeclaration& number : table->numbers()) {
            for (const int64_t past : {int64_t(number.low) - 1, int64_t(number.high) + 1}) {
                if (past < INT32_MIN || past > INT32_MAX) {
                    continue;
                }
                // The key's other values at their fallbacks.
                std::string values;
                for (int32_t i = 0; const Nml::NumberDeclaration* other = table->find(number.key, i); ++i) {
                    values += (i ? "," : "") + std::to_string(i == number.index ? past : other->fallback);
                }
                std::string text = std::string(number.key) + " " + values + ";";
                std::string where = "root";
                for (auto name = path.rbegin(); name != path.rend(); ++name) {
                    text = *name + "{ " + text + " }";
                }
                for (const std::string& name : path) {
                    where += "/" + name;
                }
                Nml::Document script;
                ASSERT_TRUE(script.parse(text.c_str(), true)) << text;
                ScriptLoad::Collector collector;
                testing::internal::CaptureStderr();
                {
                    ScriptLoad::DocumentScope scope(document.c_str());
                    Script block;
                    block.load(script.root(), state->scriptHost());
                }
                testing::internal::GetCapturedStderr();
                const std::string line = "Script : " + document + " " + where + ": " + number.key + " lies outside " +
                                         std::to_string(number.low) + " to " + std::to_string(number.high) + " (" +
                                         number.meaning + "): \"" + std::to_string(past) + "\"";
                const std::vector<std::string>& lines = collector.lines();
                EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << text;
                ++told;
            }
        }
    }
    EXPECT_GT(told, 30);
}

TEST_F(BattleCommandsTest, CreateEnemyOnAFullBattleMakesNothing)
{
    Battle& fight = inPlay();
    for (int32_t i = 0; i < Battle::kMaxEnemies; ++i) {
        ASSERT_NE(fight.createEnemy(enemy("鼠"), 0, 0, 1.0f), nullptr);
    }
    run("createEnemy{ name 蝶; position 0,0; nickName 余分; }");
    EXPECT_EQ(fight.units.count(), Battle::kMaxEnemies);
    EXPECT_EQ(fight.findUnit("余分"), nullptr);
}

TEST_F(BattleCommandsTest, LastEscapeSendsEveryoneButTheHeroineAway16FramesApart)
{
    Unit& first = namedEnemy("一");
    Unit& heroine = partyUnit(0, 0);
    heroine.nickName.assign("ロウネ");
    Unit& second = namedEnemy("二");
    Unit& third = namedEnemy("三");
    Battle& fight = inPlay();
    run("lastEscape{ }");
    EXPECT_FLOAT_EQ(Picture::Manager::instance()->camera().fieldOfViewScale.target(), 1.3f);
    EXPECT_EQ(heroine.instance->attachmentCount(), 0);
    // A one-frame animation leaves its instance on the frame after its delay.
    struct Escape {
        const Unit* unit;
        int32_t delay;
    };
    const Escape escapes[] = {{&first, 48}, {&second, 64}, {&third, 80}};
    for (int32_t frame = 1; frame <= 81; ++frame) {
        fight.pool.update(0);
        for (const Escape& e : escapes) {
            EXPECT_EQ(e.unit->instance->attachmentCount(), frame <= e.delay ? 1 : 0)
                << e.unit->nickName.text() << " at frame " << frame;
        }
    }
}

TEST_F(BattleCommandsTest, UnitCommandsActOnTheFirstUnitOfTheName)
{
    // The party's アルト, an enemy 鼠 nicknamed アルト, another 鼠.
    Unit& alto = partyUnit(0, 0);
    Unit& namesake = namedEnemy("アルト");
    Unit& rat = namedEnemy("");
    inPlay();
    for (Unit* unit : {&alto, &namesake, &rat}) {
        unit->hp = 1;
        unit->sp = 0;
    }

    run("setState{ name アルト; state 毒; level 2; }");
    EXPECT_GT(alto.states.level101(), 0);
    EXPECT_EQ(namesake.states.level101(), 0);

    // Whole again, and no longer at the reset's placeholder.
    run("careUnit{ name アルト; }");
    EXPECT_EQ(alto.hp, alto.member->status.HP);
    EXPECT_EQ(alto.sp, alto.member->status.SP);
    EXPECT_LT(alto.hp, Unit::kFullPoints);
    EXPECT_EQ(alto.states.level101(), 0);
    EXPECT_EQ(namesake.hp, 1);

    run("metamorphose{ name 鼠; enemy 蝶; grade 200; }");
    EXPECT_STREQ(typeOf(namesake), "蝶");
    EXPECT_EQ(namesake.member->status.HP, 600);
    EXPECT_STREQ(typeOf(rat), "鼠");
    EXPECT_EQ(rat.hp, 1);
}

TEST_F(BattleCommandsTest, WithoutItsBattleOrUnitACommandDoesNothingAndLogsOnce)
{
    const auto count = [](const std::string& log, const std::string& line) {
        int32_t n = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) {
            ++n;
        }
        return n;
    };
    for (const char* keyword : {"turnEnd", "over", "careUnit", "createEnemy", "lastEscape"}) {
        const std::string script = std::string(keyword) + "{ name 鼠; result 1; position 0,0; }";
        std::string log = run(script);
        log += rerun();
        EXPECT_EQ(count(log, std::string("Script : ") + keyword + ": no battle is in progress"), 1) << log;
    }

    Unit& alto = partyUnit(0, 0);
    alto.hp = 1;
    inPlay();
    for (const char* script : {"careUnit{ name 誰か; }", "setState{ name 誰か; state 毒; level 1; }",
                               "metamorphose{ name 誰か; enemy 蝶; }"}) {
        std::string log = run(script);
        log += rerun();
        EXPECT_EQ(count(log, "no unit named "), 1) << log;
    }
    EXPECT_EQ(alto.hp, 1);
    EXPECT_EQ(alto.states.level101(), 0);
    EXPECT_EQ(alto.member->enemyType(), nullptr);
}

TEST_F(BattleCommandsTest, TheEncounterStarterHandsTheFieldABattleOfTheGroup)
{
    EncounterSite* site = new EncounterSite();
    state->setSite(site);
    EncounterGroup group;
    group.members.setSize(2);
    *group.members.element(0) = {database().enemies().indexOf("鼠"), 1, 2};
    *group.members.element(1) = {database().enemies().indexOf("蛹"), 0, 0};
    group.races.setSize(1);
    *group.races.element(0) = database().races().find("十二");
    group.rank = 0.2f;
    FieldEncounter::BattleStart start;
    start.scene = "野原";
    start.group = &group;
    start.situation = FieldEncounter::kEnemiesFirst;
    start.levelBonus = 0.05f;

    BattleCommands::startEncounter(*state, start);
    EXPECT_EQ(state->battle(), nullptr);
    Battle* fight = dynamic_cast<Battle*>(site->battle);
    ASSERT_NE(fight, nullptr);
    EXPECT_STREQ(fight->bgm.text(), "通常戦闘");
    EXPECT_EQ(fight->situation, 2);
    EXPECT_EQ(fight->events.size(), 0u);
    ASSERT_GE(fight->units.count(), 3);
    EXPECT_STREQ(typeOf(*fight->units.get(0)), "鼠");
    EXPECT_EQ(fight->units.get(0)->x, 1);
    EXPECT_EQ(fight->units.get(0)->y, 2);
    EXPECT_STREQ(typeOf(*fight->units.get(1)), "蛹");
    // The leader at rank plus bonus, 0.25: 段2, or 段3 with a lift above
    // 0.05.
    const std::string leader = typeOf(*fight->units.get(2));
    EXPECT_TRUE(leader == "段2" || leader == "段3") << leader;
}

} // namespace
