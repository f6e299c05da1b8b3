/*
 * Exercises the database's value sets and the term table that names their cells: keyword lookup,
 * flag lists, bounded reading, writing, copying, arithmetic and rating. A set is filled from a
 * short parsed record or from a plain list of cells in index order, and the outcome is compared
 * with numbers worked out by hand. The term table is reached through its single instance, which
 * must exist before a test body runs. The data context is shared static state, so a test that sets
 * it clears it again.
 */
#include "DatabaseFixture.h"

#include "database/values/BattleValues.h"
#include "database/values/DataContext.h"
#include "database/values/ElementValues.h"
#include "database/values/FactorValues.h"
#include "database/values/SkillValues.h"
#include "database/values/StatusValues.h"
#include "database/values/TermTable.h"
#include "foundation/Nml/Attribute.h"
#include "foundation/Nml/Document.h"
#include "foundation/Nml/NumberTable.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class ValuesTest : public DatabaseTest {
protected:
    // The reference points into mDocument, which the next call clears, so finish with one
    // attribute before asking for another.
    const Nml::Attribute& attribute(const char* text)
    {
        mDocument.clear();
        mDocument.parse(text, true);
        return *mDocument.attribute(0);
    }

    // Cells are given in index order, with HP at 0, SP at 1, strength at 3 and spirit at 7. Cells
    // left out stay 0, so a list may be shorter than the eight of a set but must not be longer.
    static StatusValues status(std::initializer_list<int32_t> cells)
    {
        StatusValues values;
        int32_t i = 0;
        for (int32_t cell : cells) {
            values[i++] = cell;
        }
        return values;
    }
};

// A 0 is also the answer for an unknown word, so a caller cannot tell a misspelt keyword from one
// whose value is 0. Words match as a whole: 自爆 gives 6, while its first character alone gives 0.
TEST_F(ValuesTest, KeywordParsersGiveTheirValuesAndZeroForAnythingElse)
{
    const TermTable& terms = *TermTable::instance();
    struct Case {
        int32_t (TermTable::*parse)(const char*) const;
        const char* text;
        int32_t expected;
    };
    const Case cases[] = {
        {&TermTable::parseSlot, "ぶき", 1},        {&TermTable::parseSlot, "あし", 4},
        {&TermTable::parseSlot, "そのた", 8},      {&TermTable::parseSlot, "ぼうし", 0},
        {&TermTable::parseReaction, "反撃", 0},    {&TermTable::parseReaction, "ファイナルアタック", 1},
        {&TermTable::parseReaction, "追撃", 2},    {&TermTable::parseAbilityType, "補助", 1},
        {&TermTable::parseAbilityType, "攻撃", 0}, {&TermTable::parseArea, "自爆", 6},
        {&TermTable::parseArea, "全", 8},          {&TermTable::parseArea, "陣", 7},
        {&TermTable::parseArea, "自", 0},          {&TermTable::parseRange, "遠", 2},
        {&TermTable::parseRange, "近", 1},         {&TermTable::parseRange, nullptr, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((terms.*c.parse)(c.text), c.expected) << (c.text ? c.text : "(null)");
    }
}

// An unknown name gives one past the last index, 8 for elements, 18 for factors and 7 for battle
// values. Compare the result with the count before using it as an index. Case matters, as Charisma
// and charisma show.
TEST_F(ValuesTest, IndexLookupsGiveTheListSizeForUnknownNames)
{
    const TermTable& terms = *TermTable::instance();
    EXPECT_EQ(terms.elementIndex("地"), 7);
    EXPECT_EQ(terms.elementIndex("光"), 8);
    EXPECT_EQ(terms.factorIndex("レーザー"), 17);
    EXPECT_EQ(terms.factorIndex("斬撃"), 18);
    EXPECT_EQ(terms.battleValueIndex("Charisma"), 6);
    EXPECT_EQ(terms.battleValueIndex("charisma"), 7);
    // The schools and the first four factors share their names.
    EXPECT_STREQ(terms.skillName(2), terms.factorName(2));
    EXPECT_STREQ(terms.statusName(3), "腕力");
}

TEST_F(ValuesTest, FactorFlagsStopAtAll)
{
    FactorValues flags;
    flags.readFlags(attribute("factor 符,全,音;"));
    for (int32_t i = 0; i < FactorValues::kCount; ++i) {
        EXPECT_EQ(flags[i], 1) << i;
    }
    // The same object is read again: magic and art, set by the read before, must fall back to 0,
    // so readFlags starts from an empty set.
    flags.readFlags(attribute("factor 射,音;"));
    EXPECT_EQ(flags.shooting, 1);
    EXPECT_EQ(flags.sound, 1);
    EXPECT_EQ(flags.magic, 0);
    EXPECT_EQ(flags.art, 0);
}

TEST_F(ValuesTest, AFlagNamingNoEntryStopsWithTheName)
{
    FactorValues factors;
    EXPECT_DEATH(factors.readFlags(attribute("factor 術,bogus;")), "unknown factor \"bogus\"");
    ElementValues elements;
    // 熱 is an element, so it is 全 that is refused here: the word for the whole set works for
    // factors but not for elements.
    EXPECT_DEATH(elements.readFlags(attribute("element 熱,全;")), "unknown element");
}

// The context keeps the name of the document as it was given: the loader's
// own string may be gone when a later report reads it, as when a checker or
// a fuzz program catches the check that ended the loader.
TEST_F(ValuesTest, TheDataContextKeepsTheDocumentsNameAfterTheLoadersStringHasGone)
{
    // firstWarning() keeps the earliest warning, so one left by another test would hide the one
    // made here.
    DataContext::clearWarnings();
    auto name = std::make_unique<std::string>("src/data/map/world/field.txt root/script/getTool");
    DataContext::set(name->c_str(), 2);
    name.reset();
    DataContext::warn("a problem of", "甲");
    EXPECT_EQ(DataContext::firstWarning(), "src/data/map/world/field.txt root/script/getTool record 2: a problem of \"甲\"");
    EXPECT_DEATH(DataContext::failMissing("tool", "a-missing-tool", 1371),
                 "no tool \"a-missing-tool\", named by src/data/map/world/field.txt root/script/getTool record 2");
    DataContext::clear();
    DataContext::clearWarnings();
}

// Each cell is read by the table's declaration of its name, HP by its own.
constexpr Nml::NumberDeclaration kCellNumbers[] = {
    {"HP", 0, 1, 200, 0, "hit points"},
    {Nml::NumberDeclaration::kEveryOtherKey, 0, -10, 30, 0, "a cell"},
};
// One table serves status and skill sets alike: HP must lie in 1 to 200, and another name, such as
// 精神 or 機械, in -10 to 30.
const Nml::NumberTable kCellTable("a document", "s", kCellNumbers);

TEST_F(ValuesTest, ReadTakesNamedCellsAndWriteGivesThemAllBack)
{
    StatusValues values;
    values.read(element("s{ HP 120; 精神 -4; luck 9; }"), kCellTable);
    EXPECT_EQ(values.HP, 120);
    EXPECT_EQ(values.spirit, -4);
    EXPECT_EQ(values.SP, 0);

    Nml::Document out;
    values.write(out);
    // The record read named only two of the set's cells, yet eight come out, in index order from
    // HP at 0 to 精神 at 7.
    ASSERT_EQ(out.attributeCount(), 8);
    EXPECT_STREQ(out.attribute(0)->nameText(), "HP");
    EXPECT_STREQ(out.attribute(7)->value(0), "-4");

    SkillValues skills;
    skills.read(element("s{ 機械 30; }"), kCellTable);
    EXPECT_EQ(skills[3], 30);
    EXPECT_EQ(skills[0], 0);

    DataContext::set("a document", 3);
    // HP 0 lies within the -10 to 30 of the other cells, so this refusal shows that HP's own row
    // wins. The record number in the report comes from the context set above.
    EXPECT_DEATH(values.read(element("s{ HP 0; }"), kCellTable), "a document record 3: \"HP\" outside 1 to 200: \"0\"");
    // The report is written out in UTF-8.
    EXPECT_DEATH(values.read(element("s{ HP 5; 精神 31; }"), kCellTable),
                 reinterpret_cast<const char*>(u8"\"精神\" outside -10 to 30: \"31\""));
    DataContext::clear();
}

TEST_F(ValuesTest, NamedCellsReferToTheirOwnSetAfterACopy)
{
    StatusValues a = status({1, 2, 3, 4, 5, 6, 7, 8});
    StatusValues b(a);
    // A name and an index reach the same cell. If the names of a copy still led into its source,
    // this write would change a.strength instead of b[3].
    b.strength = 40;
    EXPECT_EQ(a.strength, 4);
    EXPECT_EQ(b[3], 40);
    a = b;
    a.HP = -1;
    EXPECT_EQ(b.HP, 1);
    EXPECT_EQ(a[3], 40);
}

TEST_F(ValuesTest, CombinationsWithNegatives)
{
    StatusValues a = status({10, -6, 0, 3, 3, 3, 3, 3});
    const StatusValues b = status({10, -5, 0, 3, 4, 3, 3, 3});
    // One set covers another when no cell of it is smaller. Here a fails twice, with SP -6 below
    // -5 and cell 4 at 3 below 4, while b is equal or greater throughout.
    EXPECT_FALSE(a.covers(b));
    EXPECT_TRUE(b.covers(a));
    a.add(b);
    EXPECT_EQ(a.SP, -11);
    a.scale(0.5f);
    EXPECT_EQ(a.SP, -5); // truncated toward zero
    StatusValues mixed;
    // The weight is the share of the second set: HP is 0 + 0.25 * 100 = 25 and SP is -100 + 0.25 *
    // 200 = -50.
    mixed.lerp(0.25f, status({0, -100}), status({100, 100}));
    EXPECT_EQ(mixed.HP, 25);
    EXPECT_EQ(mixed.SP, -50);

    BattleValues battle;
    battle.fromStatus(status({0, 0, 0, -7, 2, 4, -1, 3}));
    EXPECT_EQ(battle.Weapon, 0);
    EXPECT_EQ(battle.Attack, -7);
    // Half the sum of cells 5 and 7: (4 + 3) / 2 is 3.5, cut to 3.
    EXPECT_EQ(battle.Resist, 3);
    EXPECT_EQ(battle.Charisma, -2); // -6 / 3
    battle.fromStatus(status({0, 0, 0, 0, 0, -2, 0, -1}));
    EXPECT_EQ(battle.Resist, -1); // -3 / 2 toward zero
    battle.clampNegative();
    EXPECT_EQ(battle.Resist, 0);

    ElementValues defense;
    // A main cell counts three times and a second one once, over 4. Slash takes cells 5 and 3, and
    // earth takes cells 7 and 6, where 17 / 4 is cut to 4.
    defense.addStatusDefense(status({0, 0, 0, 1, 0, -3, 2, 5}));
    EXPECT_EQ(defense.slash, -2); // (-9 + 1) / 4
    EXPECT_EQ(defense.earth, 4);  // (15 + 2) / 4
}

TEST_F(ValuesTest, LowestFlaggedIgnoresUnflaggedAndNeverGoesNegative)
{
    ElementValues flags;
    ElementValues values;
    EXPECT_EQ(flags.lowestFlagged(values), 0);
    values.slash = -20;
    values.heat = 30;
    values.cold = 10;
    // Lower than heat and cold but not flagged, so it must not become the answer.
    values.earth = 5;
    flags.heat = 1;
    flags.cold = 1;
    EXPECT_EQ(flags.lowestFlagged(values), 10);
    flags.slash = 1; // a negative cell is replaced by the next flagged one
    EXPECT_EQ(flags.lowestFlagged(values), 10);
    flags.heat = 0;
    flags.cold = 0;
    // Only slash is still flagged, and no later cell replaces its -20, so the result is raised to
    // 0.
    EXPECT_EQ(flags.lowestFlagged(values), 0);
}

TEST_F(ValuesTest, PassRateAndSharedFactors)
{
    FactorValues used;
    FactorValues resist;
    EXPECT_EQ(used.passRate(resist), 1.0f);
    used.magic = 1;
    used.sound = 1;
    resist.magic = 50;
    resist.sound = -100;
    // Each used factor multiplies the rate by (100 - resistance) / 100, so a weakness can make up
    // for a resistance: 0.5 * 2.0 = 1.0. With sound at 75 it becomes 0.5 * 0.25 = 0.125.
    EXPECT_FLOAT_EQ(used.passRate(resist), 1.0f);
    resist.sound = 75;
    EXPECT_FLOAT_EQ(used.passRate(resist), 0.125f);

    FactorValues other;
    EXPECT_FALSE(used.anyShared(other));
    other.sound = 1;
    EXPECT_TRUE(used.anyShared(other));
    // The limits confine the search to the first four factors, and sound, the one factor shared,
    // lies beyond them.
    EXPECT_FALSE(used.anyShared(other, 0, 4));
}

TEST_F(ValuesTest, RatingIsTopQuarterPlusThirdTimesFourth)
{
    EXPECT_EQ(status({100}).rating(), 25);
    // The highest is 8 and the third and fourth are 6 and 5, so 8 / 4 + 6 * 5 = 32; the second
    // highest does not count. The next line has the same cells shuffled, since only their ranking
    // matters.
    EXPECT_EQ(status({8, 7, 6, 5, 4, 3, 2, 1}).rating(), 32);
    EXPECT_EQ(status({3, 1, 8, 5, 2, 7, 4, 6}).rating(), 32);
    // The quarter is cut to a whole number: 5 / 4 gives 1, and 1 + 5 * 5 = 26.
    EXPECT_EQ(status({5, 5, 5, 5, 5, 5, 5, 5}).rating(), 26);
    EXPECT_EQ(status({-8, 0, 0, 0, 0, 0, 0, -1}).rating(), 0);
}

} // namespace
