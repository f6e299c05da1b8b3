/*
 * Checks the small records that abilities and similar data are built from: state flags, state
 * additions, attacks, passive lists and automatic triggers. SetUp loads the database before each
 * test, because the texts refer to states and abilities by name and the tests compare the results
 * with the loaded records. Merging differs by type: state additions link to the other list's
 * entries, while passive lists copy entries and add up levels. Triggers are read from text and
 * then asked whether they fire for a given factor, random draw and unit.
 */
#include "DatabaseFixture.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/AutoTrigger.h"
#include "database/PassiveList.h"
#include "database/StateAddition.h"
#include "database/StateTable.h"
#include "database/values/StateFlags.h"

#include "foundation/Nml/Attribute.h"

#include <gtest/gtest.h>

namespace {

class SubRecordsTest : public DatabaseTest {
protected:
    // The base SetUp runs first and load() second, so every test body starts with filled tables.
    void SetUp() override
    {
        DatabaseTest::SetUp();
        load();
    }

    // Returns the record of the loaded table itself, so tests can compare states by pointer.
    const Database::State* state(const char* name) { return Database::instance()->states().find(name); }
};

TEST_F(SubRecordsTest, StateFlagListsReadAllBangAndNames)
{
    StateFlags flags;
    // These are the states that "!" stands for. 守り is not among them, which the check after the
    // loop confirms.
    const char* const critical[] = {"毒", "強毒", "麻痺"};
    flags.read(*element("d{ resist !; }").findAttribute("resist"));
    for (const char* name : critical) {
        EXPECT_TRUE(flags.has(state(name))) << name;
    }
    EXPECT_FALSE(flags.has(state("守り")));

    // "!" sets the critical states again and inverts the mark: 毒 is cleared.
    flags.read(*element("d{ resist 全,!,毒; }").findAttribute("resist"));
    // The list is worked through from left to right: 全 sets every state, "!" sets the critical
    // ones, and a name after "!" is cleared instead of set. The order of the entries therefore
    // changes the result.
    EXPECT_FALSE(flags.has(state("毒")));
    EXPECT_TRUE(flags.has(state("強毒")));
    EXPECT_TRUE(flags.has(state("麻痺")));

    flags.read(*element("d{ resist 守り; }").findAttribute("resist"));
    EXPECT_TRUE(flags.at(3));
    // Index 0 is unset before the merge, so finding it set afterwards proves that it came from the
    // other flags. Index 3 stays set, as merging only adds.
    EXPECT_FALSE(flags.at(0));
    StateFlags other;
    other.set(0, true);
    flags.merge(other);
    EXPECT_TRUE(flags.at(0));
    EXPECT_TRUE(flags.at(3));
}

TEST_F(SubRecordsTest, StateAdditionListsMergeByReference)
{
    Database::StateAdditionList two;
    // The second argument says which child elements count as entries. This list reads "addition"
    // and the next one reads "r", so the same reader serves differently named blocks.
    two.read(element("a{ addition{ name 毒; accuracy 10; } addition{ name ; accuracy 20; level 3; } }"), "addition");
    Database::StateAdditionList three;
    three.read(element("a{ r{ name 麻痺; accuracy 1; } r{ name 守り; accuracy 2; } r{ name 毒; accuracy 3; } }"), "r");
    Database::StateAdditionList empty;

    EXPECT_EQ(two.at(1)->state, nullptr); // an empty name is no state
    EXPECT_EQ(two.at(1)->level, 3);
    // Merging an empty list is allowed and changes nothing.
    two.merge(empty);
    EXPECT_EQ(two.count(), 2);
    two.merge(three);
    ASSERT_EQ(two.count(), 5);
    // Indexes run through the list's own entries first and then on into the linked list. With two
    // of its own, at(2) is three.at(0) and at(4) is three.at(2), whose accuracy is 3. The pointers
    // are equal because nothing was copied.
    EXPECT_EQ(two.at(2), three.at(0));
    EXPECT_EQ(two.at(4)->accuracy, 3);
    two.merge(two); // would count itself without end
    EXPECT_EQ(two.count(), 5);

    // Merging by reference: a list merged in later sees what its parts hold.
    Database::StateAdditionList outer;
    // The outer list has no entries of its own and counts 5 through two levels of links: 2 from
    // the merged list and 3 from the one behind it. Its at(3) is therefore three.at(1), which is
    // 守り.
    outer.merge(two);
    EXPECT_EQ(outer.count(), 5);
    EXPECT_EQ(outer.at(3)->state, state("守り"));

    // Clearing drops a list's own entries and its links, but leaves the linked list as it was:
    // three still has 3.
    two.clear();
    EXPECT_EQ(two.count(), 0);
    EXPECT_EQ(three.count(), 3);
}

TEST_F(SubRecordsTest, AttackMergeAddsFlagsAndLinksLists)
{
    const Database::Ability* fire = Database::instance()->abilities().find("火球");
    Database::Attack attack;
    attack.read(element("a{ factor 術,射; addition{ name 麻痺; accuracy 5; } }"));
    attack.merge(fire->attack);
    // Factors are counted and not merely switched on: this attack and 火球 both contribute to art,
    // which gives 2. A test for a factor should therefore ask for nonzero, not for 1.
    EXPECT_EQ(attack.factors.art, 2);
    EXPECT_EQ(attack.elements.heat, 1);
    ASSERT_EQ(attack.additions.count(), 2);
    // The attack's own addition comes first, followed by the very entry that 火球 holds, linked and
    // not copied.
    EXPECT_EQ(attack.additions.at(1), fire->attack.additions.at(0));
    // The text above has no recoil, so this one comes from 火球 alone.
    EXPECT_EQ(attack.recoils.count(), 1);
    attack.clear();
    EXPECT_EQ(attack.factors.art, 0);
    EXPECT_EQ(attack.additions.count(), 0);
}

TEST_F(SubRecordsTest, PassiveListsMerge)
{
    Database::PassiveList list;
    list.read(element("p{ ability{ name 構え; level 2; } ability{ name 斬り; level 5; } }"));
    // Merging a list with itself doubles the levels, 2 to 4 and 5 to 10, and adds no entries.
    // State addition lists differ here: for them a merge with themselves does nothing.
    list.merge(list);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.levelOf("構え"), 4);
    EXPECT_EQ(list.levelOf("斬り"), 10);
    // An ability that is not in the list has level 0, so callers need no separate check for it.
    EXPECT_EQ(list.levelOf("火球"), 0);
    EXPECT_EQ(list.levelOf("0"), 0);

    Database::PassiveList other;
    other.read(element("p{ ability{ name 火球; level 1; } ability{ name 斬り; level -3; } }"));
    list.merge(other);
    EXPECT_EQ(list.count(), 3);
    // Levels are added with their sign: 10 and -3 give 7. The ability not yet listed, 火球, is
    // appended at index 2.
    EXPECT_EQ(list.levelOf("斬り"), 7);
    EXPECT_EQ(list.at(2)->ability, Database::instance()->abilities().find("火球"));
    EXPECT_NE(list.find(list.at(2)->ability), other.at(0)); // a copy, not a link
}

TEST_F(SubRecordsTest, TriggerReading)
{
    const Database::AutoTrigger* trigger = Database::instance()->abilities().find("構え")->defaultTrigger.get();
    // An assertion and not an expectation, since the lines below dereference the pointer.
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->accuracy, 50);
    EXPECT_EQ(trigger->parry, 10);
    EXPECT_EQ(trigger->reaction, Database::AutoTrigger::kFollowUp);
    EXPECT_FALSE(trigger->smart);
    // HP bounds are kept as ratios of full HP, so this condition holds from 0 up to half.
    EXPECT_FLOAT_EQ(trigger->condition.hpLow, 0.0f);
    EXPECT_FLOAT_EQ(trigger->condition.hpHigh, 0.5f);
    EXPECT_EQ(trigger->condition.level, 3);
    EXPECT_TRUE(trigger->condition.active);
    EXPECT_EQ(trigger->targetFactors.laser, 1);
}

TEST_F(SubRecordsTest, TriggersFireByFactorsAccuracyExpressionAndCondition)
{
    // One row is a trigger text, the factor of the action it answers, the random draw, the state
    // of the unit, and whether the trigger should fire.
    struct Case {
        const char* trigger;
        const char* factor;
        // The trigger passes when the draw is not above its accuracy: 99 passes accuracy 99, while
        // 1 fails accuracy 0.
        int32_t draw;
        // Compared with both bounds included: for "HP 25,50" a ratio of 0.5 fires, while 0.51 and
        // 0.2 do not.
        float hp;
        // The condition's level is a minimum that itself counts: with "level 40", 40 fires and 39
        // does not.
        int32_t level;
        // Matters only if the condition asks for "active"; without that mark an inactive unit
        // passes too, as the last row shows.
        bool active;
        bool fires;
    };
    // In each row that must not fire, a single check fails and the others would pass, so a wrong
    // result points to that check. An expression passes on any nonzero value tried here, such as
    // 2.
    const Case cases[] = {
        {"t{ accuracy 0; parry 0; target 術; }", "術", 0, 1.0f, 0, true, true}, // a draw of 0 passes accuracy 0
        {"t{ accuracy 0; parry 0; target 術; }", "術", 1, 1.0f, 0, true, false},
        {"t{ accuracy 99; parry 0; target 術; }", "術", 99, 1.0f, 0, true, true},
        {"t{ accuracy 99; parry 0; target 術; }", "射", 0, 1.0f, 0, true, false}, // no shared factor
        {"t{ accuracy 100; parry 0; target 全; expression 0; }", "射", 0, 1.0f, 0, true, false},
        {"t{ accuracy 100; parry 0; target 全; expression 2; }", "射", 0, 1.0f, 0, true, true},
        {"t{ accuracy 100; parry 0; target 全; condition{ HP 25,50; } }", "射", 0, 0.5f, 0, true, true},
        {"t{ accuracy 100; parry 0; target 全; condition{ HP 25,50; } }", "射", 0, 0.51f, 0, true, false},
        {"t{ accuracy 100; parry 0; target 全; condition{ HP 25,50; } }", "射", 0, 0.2f, 0, true, false},
        // One value is the lower bound alone: the upper one stays at full HP.
        {"t{ accuracy 100; parry 0; target 全; condition{ HP 25; } }", "射", 0, 1.0f, 0, true, true},
        {"t{ accuracy 100; parry 0; target 全; condition{ HP 25; } }", "射", 0, 0.2f, 0, true, false},
        {"t{ accuracy 100; parry 0; target 全; condition{ level 40; } }", "射", 0, 1.0f, 39, true, false},
        {"t{ accuracy 100; parry 0; target 全; condition{ level 40; } }", "射", 0, 1.0f, 40, true, true},
        {"t{ accuracy 100; parry 0; target 全; condition{ active; } }", "射", 0, 1.0f, 0, false, false},
        {"t{ accuracy 100; parry 0; target 全; }", "射", 0, 1.0f, 0, false, true},
    };
    for (const Case& c : cases) {
        Database::AutoTrigger trigger;
        trigger.read(element(c.trigger), "ability", "a");
        FactorValues factors;
        // Builds a text such as "a{ f 術; }" and reads its attribute f. The temporary string lives
        // until the end of the full expression, so the whole chain has to stay in one statement.
        factors.readFlags(*element((std::string("a{ f ") + c.factor + "; }").c_str()).findAttribute("f"));
        // The draw is set anew for each case, before fires asks for it, so that no case depends on
        // the one before.
        SeamDoubles::setRandom({c.draw});
        DatabaseServices::UnitHandle unit;
        unit.hpRatio = c.hp;
        unit.memberLevel = c.level;
        unit.active = c.active;
        EXPECT_EQ(trigger.fires(factors, unit), c.fires) << c.trigger << " draw " << c.draw << " hp " << c.hp;
    }
}

} // namespace
