/*
 * Checks how the database turns its text documents into linked records, and how those records are
 * looked up and combined. Most tests load the fixture's cast and compare fields, indexes or
 * pointers with values worked out from that text; those for prices and attack values build bare
 * tools and need no database. Lookups that must stop the program run as death tests, in a child
 * process, so the tables of the parent stay usable for the checks that follow.
 */
#include "DatabaseFixture.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/FunctionTable.h"
#include "database/ShellTable.h"
#include "database/StateTable.h"
#include "database/Tool.h"
#include "database/ToolTable.h"
#include "picture/model/Model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// This and the two helpers below go through the single instance, which is null until load() has
// run and again after destroy(), so call them only in between.
const Database::StateTable& states()
{
    return Database::instance()->states();
}

const Database::AbilityTable& abilities()
{
    return Database::instance()->abilities();
}

const Database::ToolTable& tools()
{
    return Database::instance()->tools();
}

TEST_F(DatabaseTest, LoadsEveryRecordInDocumentOrder)
{
    load();
    ASSERT_EQ(states().count(), 5);
    ASSERT_EQ(abilities().count(), 7);
    ASSERT_EQ(tools().count(), 4);
    EXPECT_STREQ(abilities().at(0)->fullName.text(), "氷槍");
    EXPECT_STREQ(tools().at(3)->name.text(), "兜");
    // Issue 14's tables are empty seams for now.
    EXPECT_EQ(Database::instance()->shells().find("アルト"), nullptr);
}

// Creates again over a changed document: had the second create() read it, the count would be 1
// instead of 5. The last destroy() shows that destroying without an instance is harmless.
TEST_F(DatabaseTest, CreatingTwiceKeepsTheFirstInstance)
{
    load();
    Database* first = Database::instance();
    FakeDocuments::set("src/data/state.txt", "state{ name 別; ID 1; }");
    Database::create();
    EXPECT_EQ(Database::instance(), first);
    EXPECT_EQ(states().count(), 5);
    Database::destroy();
    EXPECT_EQ(Database::instance(), nullptr);
    Database::destroy();
}

TEST_F(DatabaseTest, StatesByIdNameAndRecord)
{
    load();
    const Database::State* poison = states().at(0);
    EXPECT_EQ(poison->timer, 3);
    EXPECT_EQ(poison->vanish, 30);
    EXPECT_EQ(poison->overWrite, 2);
    EXPECT_TRUE(poison->harm);
    EXPECT_TRUE(states().at(1)->harm); // by presence, whatever the value
    EXPECT_FALSE(states().at(3)->critical);

    // With -1 the search gives 毒, which has ID 101 and no parameter; with 2 it passes over 毒 and
    // gives 強毒 at index 1.
    EXPECT_EQ(states().indexOf(101, -1), 0);
    EXPECT_EQ(states().indexOf(101, 2), 1);
    EXPECT_EQ(states().indexOf(107, 2), 4);
    EXPECT_EQ(states().indexOfName("麻痺"), 2);
    EXPECT_EQ(states().find("守り"), states().at(3));
    // An empty or null name means no state and gives null, while an unknown name stops the
    // program.
    EXPECT_EQ(states().find(""), nullptr);
    EXPECT_EQ(states().find(nullptr), nullptr);
    EXPECT_EQ(states().indexOfRecord(states().at(4)), 4);
    // A record outside the table gives the count, 5, one past the last index, and not -1. Callers
    // must compare with the count before using the result.
    Database::State stranger;
    EXPECT_EQ(states().indexOfRecord(&stranger), 5);
}

TEST_F(DatabaseTest, UnknownNamesStopTheProgram)
{
    load();
    // The check names what was missing; outside a loader, only the name.
    EXPECT_DEATH(states().indexOf(101, 3), "database:1669 : 0 \\(no state of ID \"101\"\\)");
    // Each table stops with its own check number, so the pattern also proves which table refused
    // the name.
    EXPECT_DEATH(states().find("眠り"), "database:1646");
    EXPECT_DEATH(abilities().find("雷"), "database:1095");
    EXPECT_DEATH(tools().find("盾"), "database:1371");
    // The words for none give null instead.
    EXPECT_EQ(abilities().find("0"), nullptr);
    // No record is called 0番, yet it gives null like a plain 0 instead of stopping as 雷 does.
    EXPECT_EQ(abilities().find("0番"), nullptr);
    EXPECT_EQ(abilities().find(""), nullptr);
    EXPECT_EQ(tools().find(""), nullptr);
    // Unlike names, positions out of range give null on both sides: the four tools occupy 0 to 3.
    EXPECT_EQ(tools().at(-1), nullptr);
    EXPECT_EQ(tools().at(4), nullptr);
}

TEST_F(DatabaseTest, AbilityNamesAndDefaults)
{
    load();
    const Database::Ability* fire = abilities().find("火球");
    ASSERT_NE(fire, nullptr);
    EXPECT_STREQ(fire->prefix.text(), "術");
    // The name 術,火球 splits at the comma into prefix and name, and the cast name puts the name in
    // brackets after the prefix. 斬り has no prefix, so its cast name stays bare.
    EXPECT_STREQ(fire->castName.text(), "術「火球」");
    EXPECT_STREQ(fire->animation.text(), "火球");
    EXPECT_EQ(fire->spCost, 5);
    EXPECT_EQ(fire->epCost, 2);
    EXPECT_EQ(fire->area, 4);
    EXPECT_EQ(fire->range, 2);
    EXPECT_EQ(fire->accuracy, 90);
    EXPECT_EQ(fire->power.statusIndex, 3);
    EXPECT_EQ(fire->power.statusPercent, 120);
    EXPECT_EQ(fire->power.constance, 7);
    // The document gives percentages and the record keeps fractions: rate 50 becomes 0.5 and
    // random 20 becomes 0.2. The status percentage stays whole, at 120.
    EXPECT_FLOAT_EQ(fire->power.rate, 0.5f);
    EXPECT_FLOAT_EQ(fire->power.random, 0.2f);
    EXPECT_EQ(fire->attack.elements.heat, 1);
    ASSERT_EQ(fire->attack.additions.count(), 1);
    EXPECT_EQ(fire->attack.additions.at(0)->state, states().at(0));
    EXPECT_EQ(fire->attack.additions.at(0)->level, 2);
    // The recoil in the text names no level, so 1 is the default; the addition above states level
    // 2.
    EXPECT_EQ(fire->attack.recoils.at(0)->level, 1);

    const Database::Ability* cut = abilities().find("斬り");
    EXPECT_STREQ(cut->castName.text(), "斬り");
    EXPECT_TRUE(cut->announce);
    EXPECT_TRUE(cut->active);
    // 斬り leaves these fields out of its text, so the values from here on are defaults: accuracy
    // 100, area 1 and a random share of 0.1.
    EXPECT_EQ(cut->accuracy, 100);
    EXPECT_EQ(cut->area, 1);
    EXPECT_FLOAT_EQ(cut->power.random, 0.1f);
    EXPECT_FALSE(cut->defaultTrigger.isSet());
    EXPECT_FALSE(cut->expression.isSet());

    const Database::Ability* cheer = abilities().find("鼓舞");
    EXPECT_FALSE(cheer->announce);
    EXPECT_FALSE(cheer->active);
    EXPECT_EQ(cheer->type, 1);
    EXPECT_EQ(cheer->area, 8);
    EXPECT_EQ(cheer->expression.evaluate(), 7);
    EXPECT_EQ(cheer->defense.elements.heat, 10);

    // A record is found by its full name where it has one; its short name 札 stays readable in the
    // record.
    EXPECT_STREQ(abilities().find("光の札")->name.text(), "札");
}

// An effect word decides before the factors do: 護符 carries 符 and 術, which alone would give 3 as
// for 光の札, but its word makes it 4. An unknown word gives 0 and does not fall back to the factors.
TEST_F(DatabaseTest, EffectKindFollowsTheWordOrTheFactors)
{
    load();
    struct Case {
        const char* name;
        int32_t kind;
    };
    const Case cases[] = {
        {"斬り", 1},   // no word, no art
        {"火球", 2},   // 術
        {"光の札", 3}, // 術 and 符: the card wins
        {"護符", 4},   // "caution"
        {"構え", 0},   // a word outside the five
    };
    for (const Case& c : cases) {
        EXPECT_EQ(abilities().find(c.name)->effectKind, c.kind) << c.name;
    }
}

TEST_F(DatabaseTest, ToolFieldsSlotsAndAbilities)
{
    load();
    const Database::Tool* dagger = tools().find("短剣");
    // Slots add up as bits. 短剣 and 兜 share only あたま, and 3 and 10 share only bit 2, which leaves 1
    // for the weapon and 8 for そのた.
    EXPECT_EQ(dagger->slotBits, 3); // the attack value makes it a weapon too
    EXPECT_EQ(dagger->attackValue(), 12);
    ASSERT_NE(dagger->icon, nullptr);
    EXPECT_STREQ(dagger->icon->name.text(), "剣");

    const Database::Tool* sword = tools().find("銅の剣改");
    EXPECT_STREQ(sword->name.text(), "銅の剣");
    EXPECT_STREQ(sword->script.text(), "斬る");
    EXPECT_EQ(sword->attackValue(), 1); // 5 - 9, raised to 1
    EXPECT_TRUE(sword->usableBy("マリカ"));
    EXPECT_FALSE(sword->usableBy("ゴロウ"));
    // Naming 射 sets that factor alone and leaves the others at 0, whereas a tool with no ability
    // line gets the defaults checked for 薬草 below.
    EXPECT_EQ(sword->abilityFactors.shooting, 1);
    EXPECT_EQ(sword->abilityFactors.sound, 0);
    ASSERT_EQ(sword->potential.count(), 1);
    EXPECT_EQ(*sword->potential.element(0), abilities().find("斬り"));
    ASSERT_EQ(sword->common.count(), 2);
    // The entry 0 is kept as a null pointer and still counts, so code walking this list must test
    // each element.
    EXPECT_EQ(*sword->common.element(1), nullptr);
    EXPECT_EQ(sword->passive.levelOf("構え"), 2);
    ASSERT_EQ(sword->autoAbilities.count(), 2);
    // Compares pointers, not contents: an auto without a trigger of its own borrows the ability's,
    // while the second one has its own with accuracy 100.
    EXPECT_EQ(sword->autoAbilities.at(0)->trigger(), abilities().find("構え")->defaultTrigger.get());
    EXPECT_EQ(sword->autoAbilities.at(1)->trigger()->accuracy, 100);
    EXPECT_EQ(sword->attack.additions.at(0)->state, states().find("麻痺"));

    const Database::Tool* herb = tools().find("薬草");
    EXPECT_EQ(herb->slotBits, 0);
    EXPECT_TRUE(herb->usableBy("ゴロウ"));
    // Without an ability line the first four factors are 0 and the rest 1, so the order of
    // FactorValues matters here.
    for (int32_t i = 0; i < FactorValues::kCount; ++i) {
        EXPECT_EQ(herb->abilityFactors[i], i < 4 ? 0 : 1) << i;
    }

    const Database::Tool* helmet = tools().find("兜");
    EXPECT_EQ(helmet->slotBits, 10);
    EXPECT_EQ(helmet->defenseValue, 4);
    EXPECT_EQ(helmet->status.strength, -3);
    EXPECT_EQ(helmet->defense.factors.sound, 5);
    EXPECT_TRUE(helmet->defense.resists.has(states().find("毒")));
}

// A positive price sells for at least 1, as 1 and 3 show, while 0 stays 0 and a negative price
// keeps its sign: -5 gives -1.
TEST_F(DatabaseTest, SellPrices)
{
    const int32_t cases[][2] = {{0, 0}, {3, 1}, {4, 1}, {10, 2}, {-5, -1}, {1, 1}, {7, 1}};
    for (const auto& c : cases) {
        Database::Tool tool;
        tool.price = c[0];
        EXPECT_EQ(tool.sellPrice(), c[1]) << c[0];
    }
}

TEST_F(DatabaseTest, AttackValues)
{
    struct Case {
        int32_t base;
        const char* expression;
        int32_t expected;
    };
    // The expression is added only to a positive base, and the sum is then raised to at least 1: 5
    // - 9 and 5 - 5 both give 1. A base of 0 or -2 comes back unchanged, without the expression or
    // the floor.
    const Case cases[] = {
        {5, "-9", 1}, {5, "-5", 1}, {5, "3", 8}, {5, nullptr, 5}, {0, "7", 0}, {-2, "7", -2},
    };
    for (const Case& c : cases) {
        Database::Tool tool;
        tool.attackBase = c.base;
        // A null expression is left uncompiled, which covers a tool whose attack has only a base.
        if (c.expression) {
            tool.attackExpression.compile(c.expression);
        }
        EXPECT_EQ(tool.attackValue(), c.expected) << c.base << " " << (c.expression ? c.expression : "-");
    }
}

// The totals start from nonzero values, so a tool that overwrote them instead of adding would be
// noticed.
TEST_F(DatabaseTest, ApplyToAddsWhatTheToolGives)
{
    load();
    const Database::Tool* helmet = tools().find("兜");
    const Database::Tool* sword = tools().find("銅の剣改");
    int32_t attack = 10;
    int32_t defense = 1;
    StatusValues status;
    status.strength = 5;
    Database::Defense block;
    Database::Tool::AutoLists autos;
    Database::PassiveList passives;
    sword->applyTo(&attack, defense, status, block, autos, passives);
    // The attack total is optional: null leaves it out while the other totals still grow.
    helmet->applyTo(nullptr, defense, status, block, autos, passives);
    // 10 + 1 from the sword, whose 5 - 9 is raised to 1 before it is added. Defense is 1 + 4 and
    // strength 5 - 3, both from the helmet.
    EXPECT_EQ(attack, 11);
    EXPECT_EQ(defense, 5);
    EXPECT_EQ(status.strength, 2);
    EXPECT_EQ(status.HP, 20);
    EXPECT_EQ(block.elements.heat, 10);
    // Each tool adds one entry, even the helmet, which has no autos. The entries point at lists
    // inside the tools, so they are valid only as long as the database is.
    ASSERT_EQ(autos.size(), 2u);
    EXPECT_EQ(autos[0], &sword->autoAbilities);
    // Levels of the same passive add up across tools: 2 from the sword and 1 from the helmet.
    EXPECT_EQ(passives.levelOf("構え"), 3);
    EXPECT_EQ(passives.levelOf("斬り"), 4);
}

TEST_F(DatabaseTest, LearnedAtNeedsTheExactLevelAndEveryOtherSchool)
{
    load();
    SkillValues skills;
    // Index 0 is 魔法 and index 1 is 妖術, as the requirements of 氷槍 show.
    skills[0] = 3;
    EXPECT_EQ(abilities().learnedAt(0, skills), abilities().find("火球")); // 氷槍 needs 妖術 2
    skills[1] = 2;
    EXPECT_EQ(abilities().learnedAt(0, skills), abilities().find("氷槍"));
    // Level 4 would cover both abilities, but the school asked about must match exactly, and both
    // need 魔法 3.
    skills[0] = 4;
    EXPECT_EQ(abilities().learnedAt(0, skills), nullptr);
    // Level 0 in a school is learned with the first ability the skills cover.
    EXPECT_EQ(abilities().learnedAt(2, skills), abilities().find("氷槍"));
}

// The second f is dropped without an error, so the count is 2 and f still gives 4. For an unknown
// name find() gives null, but evaluate() stops the program.
TEST_F(DatabaseTest, FunctionsKeepTheirFirstDefinition)
{
    load();
    Database::FunctionTable& functions = Database::instance()->functions();
    functions.add("f", "4");
    functions.add("f", "9");
    functions.add("g", "2*3");
    EXPECT_EQ(functions.count(), 2);
    EXPECT_EQ(functions.evaluate("f"), 4);
    EXPECT_EQ(functions.evaluate("g"), 6);
    EXPECT_EQ(functions.find("h"), nullptr);
    EXPECT_DEATH(functions.evaluate("h"), "no function is declared with the name \"h\"");
}

TEST_F(DatabaseTest, ExpressionsDieWithTheirRecords)
{
    // Taken before loading, since expressions may already be alive elsewhere; the test compares
    // with this number and not with zero.
    const int32_t before = SeamDoubles::liveExpressions();
    load();
    EXPECT_GT(SeamDoubles::liveExpressions(), before);
    Database::destroy();
    EXPECT_EQ(SeamDoubles::liveExpressions(), before);
}

// The documents load in the order states, abilities, tools, and the first fault stops the program.
// Each case therefore gives sound texts for the documents before the faulty one, and may leave
// those after it empty.
TEST_F(DatabaseTest, BadDataStopsWithTheDocumentAndRecord)
{
    struct Case {
        const char* states;
        const char* abilities;
        const char* tools;
        const char* message;
    };
    std::string many;
    // Makes s0 to s33 with distinct names and IDs, so nothing but their number can be refused. The
    // expected message names s33, the 34th record, so 33 fit.
    for (int32_t i = 0; i < 34; ++i) {
        many += "state{ name s" + std::to_string(i) + "; ID " + std::to_string(i) + "; }\n";
    }
    // The messages are regular expressions, hence the escaped brackets, and count records from 0.
    // The cases keep pointers into the string built above, which must not change from here on.
    const Case cases[] = {
        {"state{ ID 1; }", "", "", "state.txt record 0: missing attribute \"name\""},
        {"state{ name a; } state{ name b; }", "", "", "state.txt record 0: missing attribute \"ID\""},
        {many.c_str(), "", "", "state.txt: one record more than the table holds: \"s33\""},
        {Fixture::kStates, "ability{ name a; attack{ } }", "", "ability.txt record 0: missing element \"power\""},
        {Fixture::kStates, "ability{ name a; power{ } attack{ } } ability{ name b; power{ } }", "",
         "ability.txt record 1: missing element \"attack\""},
        {Fixture::kStates, "ability{ name a; power{ status Luck,3; } attack{ } }", "",
         "record 0: unknown battle value \"Luck\""},
        {Fixture::kStates, "ability{ name a; power{ } attack{ element 熱,光; } }", "", "record 0: unknown element"},
        {Fixture::kStates, Fixture::kAbilities, "tool{ name a; price 1; }",
         "tool.txt record 0: missing attribute \"icon\""},
        {Fixture::kStates, Fixture::kAbilities, "tool{ name a; icon b; }",
         "tool.txt record 0: missing attribute \"price\""},
        // A name the table lacks stops with the database's check, naming
        // the record that names it.
        {Fixture::kStates, Fixture::kAbilities, "tool{ name a; icon b; price 1; potential 雷; }",
         reinterpret_cast<const char*>(
             u8"database:1095 : 0 \\(no ability \"雷\", named by src/data/tool.txt record 0\\)")},
        {Fixture::kStates, Fixture::kAbilities, "tool{ name a; icon b; price 1; defense{ resist 眠り; } }",
         "database:1646"},
        {Fixture::kStates, Fixture::kAbilities, "tool{ name a; icon b; price 1; passive{ ability{ name 斬り; } } }",
         "missing attribute \"level\""},
        {Fixture::kStates, "ability{ name a; power{ } attack{ } auto{ accuracy 1; parry 1; } }", "",
         "missing attribute \"target\""},
        {Fixture::kStates, "ability{ name a; power{ } attack{ addition{ name 毒; } } }", "",
         "missing attribute \"accuracy\""},
        // Values the battle and the shop would turn against their sense: a
        // parry above 100 makes the hit it answers a heal, a negative price
        // adds money when bought.
        {Fixture::kStates, "ability{ name a; power{ } attack{ } auto{ accuracy 1; parry 150; target 術; } }", "",
         "ability.txt record 0: \"parry\" outside 0 to 100: \"150\""},
        {Fixture::kStates, "ability{ name a; power{ } attack{ } auto{ accuracy 1; parry -1; target 術; } }", "",
         "\"parry\" outside 0 to 100: \"-1\""},
        {Fixture::kStates, Fixture::kAbilities, "tool{ name 薬草; icon b; price 0; } tool{ name a; icon b; price -5; }",
         "tool.txt record 1: \"price\" outside 0 to 99999999: \"-5\""},
    };
    for (const Case& c : cases) {
        // load() runs in the child process only, so the parent never holds a database and each
        // case starts without one.
        EXPECT_DEATH(load(c.states, c.abilities, c.tools), c.message) << c.message;
    }
}

} // namespace
