/*
 * Loads small shell, enemy and race lists from memory and checks the fields and defaults, the
 * links between records, the values computed from them and the texts a load refuses.
 * RecordTest::loadAll sets the three documents and then loads the database, which the tests read
 * through Database::instance(). The default race list names enemies, so an enemy text used with it
 * must still define 鼠, 大鼠, 狐 and 狸. Random draws are scripted through SeamDoubles, which gives a
 * weighted choice one known answer.
 */
#include "DatabaseFixture.h"
#include "SeamDoubles.h"
#include "interface/talk/Face.h"

#include "database/AbilityTable.h"
#include "database/EnemyTable.h"
#include "database/RaceTable.h"
#include "database/ShellTable.h"
#include "database/ToolTable.h"
#include "database/values/DataContext.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// アルト has both ends of his growth written out: startingStatus is where he begins and status where
// he is full grown. マリカ leaves out nearly everything, to show the defaults.
constexpr const char* kShells = R"(
shell{
	name アルト; fullName 剣士アルト; model 剣士;
	status{ status{ HP 300; SP 50; 腕力 90; } skill{ 機械 12; } }
	startingStatus{ status{ HP 100; SP 10; 腕力 10; } skill{ 機械 1; } }
	ability{ name 斬り; status{ HP 50; 腕力 25; } expression 1; }
	ability{ name 火球; }
	equip{ slot 0; name 短剣; }
	equip{ slot 5; name 兜; }
	defense{ element{ 熱 10; } }
}
shell{ name マリカ; face 魔女; status{ } startingStatus{ } }
)";

// The first two records share the name 鼠, and the second is told apart by its fullName 大鼠. Records
// count from 0, so an enemy appended to these four is record 4 in a message.
constexpr const char* kEnemies = R"(
enemy{ name 鼠; level 20; status{ HP 40; 腕力 30; } defense{ } metamorphose{ name 狐; expression 0; } metamorphose{ name 大鼠; expression 1; } }
enemy{ name 鼠; fullName 大鼠; level 1,100; weapon 7; protector 3; score 12;
	status{ HP 50; SP 9; EP 8; 腕力 20; 敏捷 40; 体力 60; 知力 80; 精神 100; }
	defense{ element{ 冷 5; } }
	drop 薬草,30; drop 短剣,5; materials 兜; materials 薬草;
	passive{ ability{ name 構え; level 2; } }
	auto{ ability 構え; }
}
enemy{ name 狐; level 1,100; status{ HP 10; } defense{ } number 2; ability 斬り; ability 火球; }
enemy{ name 狸; level 1,100; status{ HP 10; } defense{ }
	ability 斬り;
	action{ ability 火球; HP 0,50; priority 300; }
	action{ ability 護符; level 30; priority 100; }
	next{ ability 構え; HP 60,100; }
	next{ ability 鼓舞; priority 100; }
}
)";

// An enemy may belong to more than one race: 狐 is in 獣 and 魚, 狸 in 鳥 and 魚.
constexpr const char* kRaces = R"(
ring 獣,鳥,魚;
race{ name 獣; member 鼠; member 大鼠; member 狐; }
race{ name 鳥; member 狸; }
race{ name 魚; member 狐; member 狸; }
)";

class RecordTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        // The scripted fractions belong to SeamDoubles, not to the fixture, so each test starts by
        // clearing what an earlier one set.
        SeamDoubles::setRandomFractions({});
    }

    // All three documents are set before load() reads them. A test replaces the list it is about
    // and keeps the defaults for the others.
    static void loadAll(const char* races = kRaces, const char* enemies = kEnemies, const char* shells = kShells)
    {
        FakeDocuments::set("src/data/shell.txt", shells);
        FakeDocuments::set("src/data/enemy.txt", enemies);
        FakeDocuments::set("src/data/race.txt", races);
        load();
    }

    static const Database& database() { return *Database::instance(); }
    // The name must be in the list, since the result of find() is dereferenced at once.
    static const Database::Enemy& enemy(const char* name) { return *database().enemies().find(name); }
    static const Database::Race& race(const char* name) { return *database().races().find(name); }
    static const Database::Ability* ability(const char* name) { return database().abilities().find(name); }
};

TEST_F(RecordTest, ShellReadsGrowthAbilitiesAndEquipment)
{
    loadAll();
    const Database::ShellTable& shells = database().shells();
    ASSERT_EQ(shells.count(), 2);
    // Shells are looked up by full name, so the short name finds nothing.
    EXPECT_EQ(shells.find("アルト"), nullptr);
    const Database::Shell& alto = *shells.find("剣士アルト");
    EXPECT_STREQ(alto.name.text(), "アルト");
    // Faces default to the short name.
    ASSERT_NE(alto.face, nullptr);
    EXPECT_EQ(reinterpret_cast<const Face*>(alto.face)->name, "アルト");
    EXPECT_EQ(alto.status.status.HP, 300);
    // Index 3 is the skill 機械, written as 1 at the start and 12 at full growth.
    EXPECT_EQ(alto.startingStatus.skill[3], 1);

    ASSERT_EQ(alto.abilities.count(), 2);
    const Database::ShellAbility& cut = *alto.abilities.element(0);
    EXPECT_EQ(cut.ability, ability("斬り"));
    // Percent of the way from start to full growth; 0 asks for nothing.
    EXPECT_EQ(cut.requirement.HP, 200);
    EXPECT_EQ(cut.requirement.strength, 30);
    EXPECT_EQ(cut.requirement.SP, 0);
    EXPECT_EQ(cut.condition.evaluate(), 1);
    // 火球 is written without an expression, which leaves its condition unset rather than false.
    EXPECT_FALSE(alto.abilities.element(1)->condition.isSet());

    EXPECT_EQ(alto.equipment[0], database().tools().find("短剣"));
    EXPECT_EQ(alto.equipment[5], database().tools().find("兜"));
    // A slot no equip names stays null.
    EXPECT_EQ(alto.equipment[1], nullptr);
    EXPECT_EQ(alto.defense.elements[4], 10);

    // Without a fullName the name takes its place, also as the key for find(). A written face
    // replaces the default.
    const Database::Shell& marika = *shells.find("マリカ");
    EXPECT_STREQ(marika.fullName.text(), "マリカ");
    EXPECT_EQ(reinterpret_cast<const Face*>(marika.face)->name, "魔女");
    EXPECT_EQ(marika.abilities.count(), 0);
}

TEST_F(RecordTest, ShellEquipmentSlotOutsideTheSixStops)
{
    // Slots count from 0, so 6 is the first number past the last slot.
    EXPECT_DEATH(loadAll(kRaces, kEnemies, "shell{ name 甲; status{ } startingStatus{ } equip{ slot 6; name 短剣; } }"),
                 "src/data/shell.txt record 0: \"slot\" outside 0 to 5: \"6\"");
}

TEST_F(RecordTest, EnemyReadsItsFieldsWithTheirDefaults)
{
    loadAll();
    const Database::EnemyTable& enemies = database().enemies();
    ASSERT_EQ(enemies.count(), 4);
    // 鼠 writes a single level, which becomes both ends of its range, and neither weapon nor
    // protector, which default to 10 and 0.
    const Database::Enemy& rat = *enemies.at(0);
    EXPECT_EQ(rat.minimumLevel, 20);
    EXPECT_EQ(rat.maximumLevel, 20);
    EXPECT_EQ(rat.weapon, 10);
    EXPECT_EQ(rat.protector, 0);
    EXPECT_EQ(enemies.indexOf("大鼠"), 1);
    EXPECT_EQ(enemies.indexOf("猫"), -1);

    const Database::Enemy& big = enemy("大鼠");
    EXPECT_STREQ(big.name.text(), "鼠");
    // The face defaults to the short name 鼠, not to the full name the enemy is found by.
    EXPECT_EQ(reinterpret_cast<const Face*>(big.face)->name, "鼠");
    EXPECT_EQ(big.weapon, 7);
    EXPECT_EQ(big.protector, 3);
    EXPECT_EQ(big.score, 12);
    ASSERT_EQ(big.drops.count(), 2);
    EXPECT_EQ(big.drops.element(0)->tool, database().tools().find("薬草"));
    EXPECT_EQ(big.drops.element(0)->rate, 30);
    EXPECT_EQ(big.drops.element(1)->rate, 5);
    ASSERT_EQ(big.materials.count(), 2);
    EXPECT_EQ(*big.materials.element(0), database().tools().find("兜"));
    EXPECT_EQ(big.passive.levelOf("構え"), 2);
    EXPECT_EQ(big.autoAbilities.count(), 1);
    // Index 5 is the element 冷, next to 熱 at index 4 in the shell's defense.
    EXPECT_EQ(big.defense.elements[5], 5);
}

// 鼠 lists 狐 first, but with an expression of 0, so the choice passes on to 大鼠, whose expression is
// 1. An enemy without metamorphoses gives null.
TEST_F(RecordTest, MetamorphoseTakesTheFirstTrueCondition)
{
    loadAll();
    EXPECT_EQ(enemy("鼠").metamorphoseTarget(), &enemy("大鼠"));
    EXPECT_EQ(enemy("大鼠").metamorphoseTarget(), nullptr);
}

TEST_F(RecordTest, StatusAtLevelIsClampedAndScaled)
{
    loadAll();
    struct Case {
        const char* enemy;
        int32_t level;
        int32_t used;
        int32_t hp;
        int32_t strength;
    };
    // HP: 100 % of the base at level 15, 10 000 % at level 100 (186 % at 20);
    // the five attributes grow as level / 200 of their base. Below level 10
    // the HP curve turns negative and one hit point is kept.
    const Case cases[] = {
        {"鼠", 5, 20, 74, 3},    {"鼠", 50, 20, 74, 3}, {"大鼠", 100, 100, 5000, 10},
        {"大鼠", 15, 15, 50, 1}, {"大鼠", 0, 1, 1, 0},  {"大鼠", 500, 100, 5000, 10},
    };
    // 鼠 has only level 20, so 5 and 50 both use it: HP 40 × 1.86 = 74.4 gives 74, and 腕力 30 × 20 /
    // 200 gives 3. 大鼠 at level 15 has 腕力 20 × 15 / 200 = 1.5, cut to 1. Its range of 1 to 100
    // turns 0 into 1 and 500 into 100.
    for (const Case& c : cases) {
        StatusValues out;
        // 大鼠 has SP 9 and EP 8 in its record. The other values put in here must come back
        // unchanged: statusAt() does not write these two.
        out.SP = 77;
        out.EP = 66;
        EXPECT_EQ(enemy(c.enemy).statusAt(c.level, out), c.used) << c.enemy << " " << c.level;
        EXPECT_EQ(out.HP, c.hp) << c.enemy << " " << c.level;
        EXPECT_EQ(out.strength, c.strength) << c.enemy << " " << c.level;
        EXPECT_EQ(out.SP, 77);
        EXPECT_EQ(out.EP, 66);
    }
    StatusValues top;
    // At level 100 the factor is 100 / 200, so the bases 40, 60, 80 and 100 are halved.
    enemy("大鼠").statusAt(100, top);
    EXPECT_EQ(top.agility, 20);
    EXPECT_EQ(top.stamina, 30);
    EXPECT_EQ(top.intellect, 40);
    EXPECT_EQ(top.spirit, 50);
}

// 狐 has number 2, so one choice makes two draws, and an ability already drawn can be drawn again.
TEST_F(RecordTest, BehaviourDrawsNumberTimesWithReplacement)
{
    loadAll();
    // Weights 100 and 100: a fraction of 0.75 lands on the second ability.
    SeamDoubles::setRandomFractions({0.75f});
    // The weights add up to 200 and 0.75 × 200 = 150 lies past the first 100. Both draws use the
    // one scripted fraction.
    Database::Behaviour::Abilities out;
    enemy("狐").behaviour.choose(out, 1, 1.0f);
    EXPECT_EQ(out, (Database::Behaviour::Abilities{ability("火球"), ability("火球")}));

    // 0.25 × 200 = 50 falls to 斬り and 0.75 × 200 = 150 to 火球, so the result also shows the order
    // of the draws.
    SeamDoubles::setRandomFractions({0.25f, 0.75f});
    out.clear();
    enemy("狐").behaviour.choose(out, 1, 1.0f);
    EXPECT_EQ(out, (Database::Behaviour::Abilities{ability("斬り"), ability("火球")}));
}

TEST_F(RecordTest, BehaviourActionsAndNextFollowTheirConditions)
{
    loadAll();
    const Database::Behaviour& root = enemy("狸").behaviour;
    ASSERT_EQ(root.actions.count(), 2);
    // HP bounds are written in percent and kept as ratios: 0,50 becomes 0 to 0.5.
    EXPECT_FLOAT_EQ(root.actions.element(0)->condition.hpHigh, 0.5f);
    EXPECT_EQ(root.actions.element(1)->condition.level, 30);
    // "level" is read on actions only: a "next" node has no level condition.
    EXPECT_EQ(root.next.element(0)->condition.level, 0);

    struct Case {
        int32_t level;
        float hp;
        float fraction;
        std::vector<const char*> expected;
    };
    // Candidates at full HP and level 1: 斬り (100) only, so every draw takes
    // it; the next nodes 構え (HP 60-100) and 鼓舞 (100) share 200.
    // At HP 0.5 and level 30: 斬り 100, 火球 300, 護符 100 (total 500);
    // only 鼓舞 is a next node.
    const Case cases[] = {
        {1, 1.0f, 0.1f, {"斬り", "構え"}},
        {1, 1.0f, 0.9f, {"斬り", "鼓舞"}},
        {30, 0.5f, 0.1f, {"斬り", "鼓舞"}},
        {30, 0.5f, 0.5f, {"火球", "鼓舞"}},
        {30, 0.5f, 0.9f, {"護符", "鼓舞"}},
        {29, 0.5f, 0.9f, {"火球", "鼓舞"}},
        {30, 0.51f, 0.5f, {"護符", "鼓舞"}},
    };
    // Weights lie end to end in the order 斬り, 火球, 護符. Of 500 in total, 0.1 is 50 (斬り), 0.5 is 250
    // (火球, from 100 to 400) and 0.9 is 450 (護符). At level 29 護符 drops out, and 0.9 × 400 = 360 is
    // 火球. At HP 0.51 火球 drops out, and 0.5 × 200 = 100 already counts for 護符: a share does not
    // include its upper end.
    for (const Case& c : cases) {
        SeamDoubles::setRandomFractions({c.fraction});
        Database::Behaviour::Abilities out;
        // One choice gives two abilities here, first one from the node's own abilities and
        // actions, then one from its next nodes. The same fraction decides both.
        root.choose(out, c.level, c.hp);
        Database::Behaviour::Abilities expected;
        for (const char* name : c.expected) {
            expected.push_back(ability(name));
        }
        EXPECT_EQ(out, expected) << c.level << " " << c.hp << " " << c.fraction;
    }
}

TEST_F(RecordTest, BehaviourWithNothingToChooseAddsNothing)
{
    // 大鼠 has nodes, but HP 0,10 asks for a ratio of at most 0.1 and the call passes 1.0. 狐 and 狸
    // are here only because the race list names them, and without them the load would stop.
    loadAll(kRaces, R"(
enemy{ name 鼠; level 1; status{ HP 10; } defense{ } }
enemy{ name 大鼠; level 1; status{ HP 10; } defense{ } action{ ability 斬り; HP 0,10; } next{ ability 斬り; HP 0,10; } }
enemy{ name 狐; level 1; status{ HP 10; } defense{ } }
enemy{ name 狸; level 1; status{ HP 10; } defense{ } }
)");
    Database::Behaviour::Abilities out;
    enemy("鼠").behaviour.choose(out, 1, 1.0f);
    enemy("大鼠").behaviour.choose(out, 1, 1.0f);
    EXPECT_TRUE(out.empty());
    // With no candidate no random number is drawn either.
    EXPECT_EQ(SeamDoubles::floatDraws(), 0);
}

// Nodes nest, so their draws multiply: three nodes of 16 would ask for 4096
// abilities. One choice stops at the draw limit, and a tree whose draws
// add nothing stops at the draw budget.
TEST_F(RecordTest, BehaviourDrawsAreBoundedHoweverTheNodesNest)
{
    // 群れ asks for 16 × 16 × 16 = 4096 abilities. 空 nests four nodes of 16, or 65,536 draws at the
    // innermost one, whose only next node wants an HP ratio of 0 and is not met at 1.
    const std::string enemies = std::string(kEnemies) + R"(
enemy{ name 群れ; level 1; status{ HP 10; } defense{ }
	number 16; action{ number 16; action{ number 16; ability 斬り; } } }
enemy{ name 空; level 1; status{ HP 10; } defense{ }
	number 16; action{ number 16; action{ number 16; action{ number 16; next{ ability 斬り; HP 0,0; } } } } }
)";
    loadAll(kRaces, enemies.c_str());
    Database::Behaviour::Abilities out;
    enemy("群れ").behaviour.choose(out, 1, 1.0f);
    // The result is cut off at exactly the limit; the choice is not dropped.
    EXPECT_EQ(out.size(), static_cast<size_t>(Database::Behaviour::kDrawLimit));
    out.clear();
    SeamDoubles::setRandomFractions({});
    enemy("空").behaviour.choose(out, 1, 1.0f);
    EXPECT_TRUE(out.empty());
    // An empty result alone would not show that the search was cut short, so the draws are
    // counted.
    EXPECT_LE(SeamDoubles::floatDraws(), Database::Behaviour::kDrawBudget);
}

// An "HP" of one value has no upper bound: the node keeps the bound 100 %
// rather than 0 (which no HP ratio but 0 meets), and the load says so.
TEST_F(RecordTest, BehaviourHpOfOneValueKeepsItsUpperBound)
{
    // Warnings outlast a load, so one left from before would be reported as the first.
    DataContext::clearWarnings();
    const std::string enemies =
        std::string(kEnemies) + "enemy{ name 甲; level 1; status{ HP 10; } defense{ } action{ ability 火球; HP 20; } }";
    loadAll(kRaces, enemies.c_str());
    const Database::Behaviour::Condition& condition = enemy("甲").behaviour.actions.element(0)->condition;
    EXPECT_FLOAT_EQ(condition.hpLow, 0.2f);
    EXPECT_FLOAT_EQ(condition.hpHigh, 1.0f);
    EXPECT_EQ(DataContext::firstWarning(), "src/data/enemy.txt record 4: a behaviour \"HP\" without its upper bound"
                                           " (100 is kept) in the enemy \"甲\"");
    DataContext::clearWarnings();
    // The default lists load without a warning, so the one above comes from the added enemy.
    loadAll();
    EXPECT_EQ(DataContext::firstWarning(), "");
}

// Values that a battle could not end with, or could not begin with, stop
// the load naming the enemy.
TEST_F(RecordTest, EnemyThatWouldSpoilAFightIsRefusedAtLoad)
{
    const struct {
        const char* enemy;      // appended to the table as record 4
        const char8_t* message; // as the report is written out: in UTF-8
    } cases[] = {
        {"enemy{ name 甲; level 1; status{ HP 0; } defense{ } }", u8"enemy.txt record 4: \"HP\" outside 1 to 9999: \"0\""},
        {"enemy{ name 甲; level 1; status{ HP -5; } defense{ } }", u8"enemy.txt record 4: \"HP\" outside 1 to 9999: \"-5\""},
        {"enemy{ name 甲; level 1; status{ 腕力 5; } defense{ } }",
         u8"enemy.txt record 4: a status HP of 0 or below for the enemy \"甲\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } number 17; ability 斬り; }",
         u8"enemy.txt record 4: \"number\" outside 0 to 16: \"17\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ }"
         " action{ number 1000; action{ number 1000; ability 斬り; } } }",
         u8"enemy.txt record 4: \"number\" outside 0 to 16: \"1000\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } next{ number -1; ability 斬り; } }",
         u8"enemy.txt record 4: \"number\" outside 0 to 16: \"-1\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } auto{ ability 斬り; trigger{ accuracy 1; parry 101; "
         "target 術; } } }",
         u8"enemy.txt record 4: \"parry\" outside 0 to 100: \"101\""},
        // Rising as itself, at once or by way of another, never ends.
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } metamorphose{ name 甲; expression 1; } }",
         u8"enemy.txt record 4: metamorphoses lead back to the enemy itself: \"甲\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } metamorphose{ name 乙; expression 1; } }"
         "enemy{ name 乙; level 1; status{ HP 5; } defense{ } metamorphose{ name 狐; expression 0; }"
         " metamorphose{ name 甲; expression 1; } }",
         u8"enemy.txt record 4: metamorphoses lead back to the enemy itself: \"甲\""},
        {"enemy{ name 甲; level 1; status{ HP 5; } defense{ } metamorphose{ name 猫; expression 1; } }",
         u8"enemy.txt record 4: a metamorphose names no enemy: \"猫\""},
    };
    for (const auto& c : cases) {
        const std::string enemies = std::string(kEnemies) + c.enemy;
        // The pattern is searched for in the bytes the child process writes to its error output,
        // hence UTF-8. The cast is needed because the macro does not take char8_t text.
        EXPECT_DEATH(loadAll(kRaces, enemies.c_str()), reinterpret_cast<const char*>(c.message)) << c.enemy;
    }
}

// The ring closes on itself: 鳥 is second of 獣, 鳥, 魚 and gets 鳥, 魚 and then 獣 from the front.
TEST_F(RecordTest, RingGivesEachRaceItselfAndTheNextTwo)
{
    loadAll();
    struct Case {
        const char* race;
        std::vector<const char*> ring;
    };
    const Case cases[] = {{"獣", {"獣", "鳥", "魚"}}, {"鳥", {"鳥", "魚", "獣"}}, {"魚", {"魚", "獣", "鳥"}}};
    for (const Case& c : cases) {
        const Database::Race& r = race(c.race);
        ASSERT_EQ(r.ring.count(), 3) << c.race;
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(*r.ring.element(i), &race(c.ring[i])) << c.race << " " << i;
        }
    }
    // A draw of 2 takes the third entry of 鳥's ring, counted from itself.
    SeamDoubles::setRandom({2});
    EXPECT_EQ(race("鳥").randomRingRace(), &race("獣"));
}

// Going round a ring of one name comes back to the same race at each step, so there are still
// three entries.
TEST_F(RecordTest, RingOfOneNameRepeatsThatRace)
{
    loadAll("ring 鳥; race{ name 鳥; member 狸; }");
    const Database::Race& bird = race("鳥");
    ASSERT_EQ(bird.ring.count(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        EXPECT_EQ(*bird.ring.element(i), &bird);
    }
}

// Each race needs members that exist and a place in the ring, and each ring name needs a race. The
// last case has no ring at all and gets the message for a race the ring leaves out.
TEST_F(RecordTest, RaceThatWouldFailLaterIsRefusedAtLoad)
{
    const struct {
        const char* races;
        const char* message;
    } cases[] = {
        {"ring 鳥; race{ name 鳥; }", "race.txt record 0: a race needs at least one member"},
        {"ring 鳥; race{ name 鳥; member 猫; }", "race.txt record 0: no enemy has the member name"},
        {"ring 鳥; race{ name 鳥; member 狸; } race{ name 魚; member 狐; }", "race.txt: the ring leaves out the race"},
        {"ring 鳥,空; race{ name 鳥; member 狸; }", "race.txt: no race has the ring name"},
        {"race{ name 鳥; member 狸; }", "race.txt: the ring leaves out the race"},
    };
    for (const auto& c : cases) {
        EXPECT_DEATH(loadAll(c.races), c.message) << c.races;
    }
}

TEST_F(RecordTest, PickMemberSpreadsMembersOverTheStrength)
{
    loadAll();
    const Database::Race& beasts = race("獣");
    struct Case {
        float x;
        float fraction;
        const char* member;
        float surplus;
    };
    // Three members at 0, 0.55 and 1.1; the lift is fraction × 0.1.
    const Case cases[] = {
        {0.5f, 0.6f, "大鼠", -0.1f}, {0.5f, 0.4f, "鼠", 1.0f}, {0.0f, 0.0f, "鼠", 0.0f},
        {1.05f, 0.9f, "狐", -0.1f},  {2.0f, 0.0f, "狐", 1.8f},
    };
    // The member is the last one whose position is not above x plus the lift. For x 0.5, a
    // fraction of 0.6 gives 0.56 and reaches 大鼠 at 0.55, while 0.4 gives 0.54 and stays with 鼠.
    // The surplus is twice the distance from the member's position to x without the lift: (0.5 -
    // 0.55) × 2 = -0.1, or (2.0 - 1.1) × 2 = 1.8.
    for (const Case& c : cases) {
        SeamDoubles::setRandomFractions({c.fraction});
        float offset = 0.0f;
        float surplus = 0.0f;
        EXPECT_EQ(beasts.pickMember(c.x, &offset, &surplus), &enemy(c.member)) << c.x << " " << c.fraction;
        // The offset is measured from 0.55, the middle member's position, whichever member is
        // picked.
        EXPECT_NEAR(offset, c.x - 0.55f, 1e-6f);
        EXPECT_NEAR(surplus, c.surplus, 1e-5f) << c.x << " " << c.fraction;
    }
    SeamDoubles::setRandomFractions({0.6f});
    // Both outputs may be left out.
    EXPECT_EQ(beasts.pickMember(0.5f), &enemy("大鼠"));
}

TEST_F(RecordTest, PickMemberOfOneMemberRace)
{
    loadAll();
    float surplus = -1.0f;
    // The only member stands at 0, so the surplus is 0.7 × 2 = 1.4. The offset can be null while
    // the surplus is asked for.
    EXPECT_EQ(race("鳥").pickMember(0.7f, nullptr, &surplus), &enemy("狸"));
    EXPECT_FLOAT_EQ(surplus, 1.4f);
}

} // namespace
