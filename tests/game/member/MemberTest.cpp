/*
 * Checks a party or enemy member from set-up through its derived lists to its saved form. The
 * fixture loads a small database from the texts below, and the tests set members up from its one
 * shell or from an enemy type, then compare status, equipment, abilities and defense with values
 * worked out from those texts. Tests that fill a list or an element table often put a stray entry
 * in first, which tells replacing from adding. The save tests compare the written text, so one
 * string covers the whole state of a member.
 */
#include "DatabaseFixture.h"
#include "SeamDoubles.h"
#include "interface/talk/Face.h"

#include "database/Ability.h"
#include "database/AbilityTable.h"
#include "database/Enemy.h"
#include "database/EnemyTable.h"
#include "database/PassiveList.h"
#include "database/Shell.h"
#include "database/ShellTable.h"
#include "database/ToolTable.h"
#include "database/values/ElementValues.h"
#include "foundation/text/String.h"
#include "member/Member.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The skill demands lie on both sides of what the shell starts with: 魔法 5 meets 3 but not 25, and
// 機械 28 meets 5 but not 30.
constexpr const char* kAbilities = R"(
ability{ name 斬り; power{ } attack{ factor 接触; } }
ability{ name 突き; power{ } attack{ factor 射; } }
ability{ name 火球; power{ } attack{ factor 魔法; } skill{ 魔法 3; } }
ability{ name 氷柱; power{ } attack{ factor 魔法; } skill{ 魔法 25; } }
ability{ name 祈り; power{ } attack{ factor 神法; } }
ability{ name 秘剣; power{ } attack{ factor 接触; } skill{ 機械 5; } }
ability{ name 奥義; power{ } attack{ factor 接触; } skill{ 機械 30; } }
)";

// The sword's common list repeats 斬り, which the member learns anyway; its
// own defense value shows that weapons are no armour.
constexpr const char* kTools = R"(
tool{ name 剣; icon 剣; price 10; attack 5; defense 7; ability 接触; common 突き; common 0; common 斬り; potential 秘剣; potential 奥義; }
tool{ name 杖; icon 杖; price 10; attack 2; ability 魔法; }
tool{ name 棒; icon 棒; price 1; attack 1; ability 無; }
tool{ name 帽子; icon 帽子; price 5; slot あたま; defense 3; defense{ element{ 熱 10; } } passive{ ability{ name 斬り; level 1; } } }
tool{ name 靴; icon 靴; price 5; slot あし; defense 2; defense{ element{ 熱 5; 冷 -4; } } passive{ ability{ name 斬り; level 2; } } }
tool{ name 指輪; fullName 守りの指輪; icon 指輪; price 5; slot そのた; defense 1; }
)";

// 火球 needs 知力 11 (50 % of the way from 2 to 20), which only growth gives;
// 祈り's condition is false and 突き's true.
constexpr const char* kShells = R"(
shell{
	name アルト; fullName 剣士アルト;
	status{ status{ HP 1000; SP 200; EP 100; 腕力 100; 敏捷 50; 体力 80; 知力 20; 精神 40; } skill{ 魔法 20; 機械 10; } }
	startingStatus{ status{ HP 100; SP 20; EP 10; 腕力 10; 敏捷 6; 体力 8; 知力 2; 精神 4; } skill{ 魔法 5; 機械 28; } }
	ability{ name 斬り; }
	ability{ name 火球; status{ 知力 50; } }
	ability{ name 祈り; expression 0; }
	ability{ name 突き; expression 1; }
	equip{ slot 0; name 剣; }
	equip{ slot 3; name 帽子; }
	defense{ element{ 熱 10; } }
}
)";

// The rat gives a face, a weapon and a protector of its own, which the accessor test tells apart
// from a shell's fallback values. It lists no SP or EP, and the firefly has so little HP that the
// lower limit shows.
constexpr const char* kEnemies = R"(
enemy{ name 鼠; fullName 大鼠; face 鼠顔; level 15; weapon 7; protector 3;
	status{ HP 200; 腕力 40; } defense{ element{ 冷 5; } }
	passive{ ability{ name 斬り; level 2; } } auto{ ability 斬り; } }
enemy{ name 蛍; level 1,100; status{ HP 10; SP 5; EP 5; } defense{ } }
)";

// The experience of a level fraction just above one half.
constexpr int32_t kHalfway = 166667;

// Puts the shell and enemy texts in place before load, so that the database is built with them.
// The helpers look entries up by full name; an entry that gives none, such as 剣 or 蛍, is found by
// its plain name.
class MemberTest : public DatabaseTest {
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        FakeDocuments::set("src/data/shell.txt", kShells);
        FakeDocuments::set("src/data/enemy.txt", kEnemies);
        load(Fixture::kStates, kAbilities, kTools);
    }

    static const Database& database() { return *Database::instance(); }
    // Dereferences the result of the search, as enemy does, so the name must exist in the texts
    // above; tool and ability hand the pointer on instead.
    static const Database::Shell& alto() { return *database().shells().find("剣士アルト"); }
    static const Database::Enemy& enemy(const char* name) { return *database().enemies().find(name); }
    static const Database::Tool* tool(const char* name) { return database().tools().find(name); }
    static const Database::Ability* ability(const char* name) { return database().abilities().find(name); }

    // The member also wears what the shell equips: the sword in slot 0 and the hat in slot 3.
    // Several expected values below depend on that.
    static Member shellMember(int32_t experience)
    {
        Member member;
        member.setUpFromShell(alto(), experience);
        return member;
    }

    // The compact text of the member's save element.
    static std::string saved(const Member& member)
    {
        Nml::Document document;
        // The member fills an element its caller has created, so the name "ghost" comes from here
        // and not from write.
        member.write(*document.addChild("ghost"));
        String text;
        document.toText(text, false);
        return text.text();
    }
};

TEST_F(MemberTest, LevelFollowsTheCubeRootOfExperience)
{
    struct Case {
        int32_t experience;
        float fraction;
        int32_t level;
    };
    // The level is the fraction times 100, cut off and not rounded: 0.99999994 still gives 99, and
    // one more point of experience gives 100. Experience beyond the top is held at fraction 1.
    const Case cases[] = {
        {0, 0.0f, 0},       {kHalfway, 0.5f, 50},          {1333333, 0.99999994f, 99},
        {1333334, 1.0f, 100}, {Member::kTopLevelExperience * 4, 1.0f, 100},
    };
    for (const Case& c : cases) {
        const Member member = shellMember(c.experience);
        EXPECT_NEAR(member.levelFraction(), c.fraction, 1e-6f) << c.experience;
        EXPECT_EQ(member.level(), c.level) << c.experience;
    }
}

TEST_F(MemberTest, ShellSetUpLerpsStatusAndGrowsOpenSchoolsUpToThirty)
{
    const Member start = shellMember(0);
    EXPECT_EQ(start.status.HP, 100);
    EXPECT_EQ(start.skills[0], 5);

    // Half way: every value half way, and +10 on the schools the character
    // starts with: 魔法 5 gives 15, 機械 28 stops at 30, closed schools stay 0.
    const Member half = shellMember(kHalfway);
    // Each value is the middle between the starting status and the full status, in the order of
    // the status element: HP (100 + 1000) / 2 = 550, 敏捷 (6 + 50) / 2 = 28, 知力 (2 + 20) / 2 = 11.
    const int32_t expected[] = {550, 110, 55, 55, 28, 44, 11, 22};
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        EXPECT_EQ(half.status[i], expected[i]) << i;
    }
    EXPECT_EQ(half.skills[0], 15);
    EXPECT_EQ(half.skills[1], 0);
    EXPECT_EQ(half.skills[2], 0);
    EXPECT_EQ(half.skills[3], 30);
    EXPECT_EQ(half.ep(), 55);
    EXPECT_EQ(half.experience, kHalfway);
    EXPECT_EQ(half.equipment[0], tool("剣"));
    EXPECT_EQ(half.equipment[3], tool("帽子"));
    EXPECT_EQ(half.equipment[1], nullptr);

    // At level 100 an open school starts 20 above its starting level.
    const Member top = shellMember(1333334);
    // The growth is 20 times the level fraction on top of the start, 5 + 20 = 25. The 魔法 20 in the
    // shell's full status is no target or limit for it.
    EXPECT_EQ(top.skills[0], 25);
    EXPECT_EQ(top.skills[3], 30);
}

TEST_F(MemberTest, EnemySetUpTakesTheLevelAndTheGrade)
{
    Member rat;
    // Level 40 is asked for, but the type has only 15, so the member takes 15.
    rat.setUpFromEnemy(enemy("大鼠"), 40, 1.5f);
    // Level 15 is the type's only level: 100 % of its 200 HP, times 1.5.
    EXPECT_EQ(rat.experience, 15);
    // For an enemy the experience field holds the level itself. On the cube root curve of a shell
    // member, 15 points would only be level 2.
    EXPECT_EQ(rat.level(), 15);
    EXPECT_EQ(rat.status.HP, 300);
    EXPECT_EQ(rat.status.strength, 3);
    // The rat's entry lists neither SP nor EP, and a status value left out counts as 0.
    EXPECT_EQ(rat.status.SP, 0);
    EXPECT_EQ(rat.status.EP, 0);
    EXPECT_EQ(rat.ep(), 0);

    // At level 1 the formula's HP is below 1, and so is half of 1.
    Member firefly;
    firefly.setUpFromEnemy(enemy("蛍"), 1, 0.5f);
    // HP is held at 1 or more, so even a weak type at a low grade starts alive.
    EXPECT_EQ(firefly.status.HP, 1);
}

// A member has either a shell or an enemy type, and the other pointer is null. The defense and the
// automatic list are compared by address, because the member hands out the database's own objects
// and no copies.
TEST_F(MemberTest, AccessorsReadThroughToShellOrEnemyType)
{
    const Member hero = shellMember(kHalfway);
    Member rat;
    rat.setUpFromEnemy(enemy("大鼠"), 15, 1.0f);

    EXPECT_EQ(hero.shell(), &alto());
    EXPECT_EQ(hero.enemyType(), nullptr);
    EXPECT_STREQ(hero.name().text(), "アルト");
    EXPECT_STREQ(hero.fullName().text(), "剣士アルト");
    // The shell names no face, so its plain name serves; the rat's entry gives 鼠顔. The cast reads
    // the name from the Face behind the returned pointer.
    EXPECT_EQ(reinterpret_cast<const Face*>(hero.face())->name, "アルト");
    EXPECT_EQ(&hero.defense(), &alto().defense);
    EXPECT_EQ(hero.autoList(), nullptr);
    // A shell member has the fixed pair 1 and 0 here, while the rat brings 7 and 3 from its entry.
    EXPECT_EQ(hero.bareWeapon(), 1);
    EXPECT_EQ(hero.bareProtector(), 0);

    EXPECT_EQ(rat.shell(), nullptr);
    EXPECT_EQ(rat.enemyType(), &enemy("大鼠"));
    EXPECT_STREQ(rat.name().text(), "鼠");
    EXPECT_STREQ(rat.fullName().text(), "大鼠");
    EXPECT_EQ(reinterpret_cast<const Face*>(rat.face())->name, "鼠顔");
    EXPECT_EQ(&rat.defense(), &enemy("大鼠").defense);
    EXPECT_EQ(rat.autoList(), &enemy("大鼠").autoAbilities);
    EXPECT_EQ(rat.bareWeapon(), 7);
    EXPECT_EQ(rat.bareProtector(), 3);
}

TEST_F(MemberTest, EpStaysBetweenZeroAndItsMaximum)
{
    Member member = shellMember(Member::kTopLevelExperience);
    ASSERT_EQ(member.status.EP, 100);
    // The maximum is the EP status value, 100 at the top level. The steps run 100 - 96 = 4, then 4
    // - 10 held at 0, then 0 + 90 + 50 held at 100.
    member.addEP(-96);
    EXPECT_EQ(member.ep(), 4);
    member.addEP(-10);
    EXPECT_EQ(member.ep(), 0);
    member.addEP(90);
    member.addEP(50);
    EXPECT_EQ(member.ep(), 100);
}

TEST_F(MemberTest, CollectDefenseAddsTheEnemysAutomaticAbilitiesAndPassives)
{
    Database::Defense defense;
    // Index 4 is 熱 and index 5 is 冷. The 1 set here must survive, because collectDefense adds to
    // what its caller passes in.
    defense.elements[4] = 1;
    Database::Tool::AutoLists autoLists;
    Database::PassiveList passives;

    shellMember(0).collectDefense(defense, autoLists, passives);
    // 1 + 10 from the shell's own defense. The hat in slot 3 also has 熱 10 and a passive, but
    // equipment is not collected here; armourDefense does that.
    EXPECT_EQ(defense.elements[4], 11);
    EXPECT_TRUE(autoLists.empty());
    EXPECT_EQ(passives.count(), 0);

    Member rat;
    rat.setUpFromEnemy(enemy("大鼠"), 15, 1.0f);
    // Goes into the same three containers again, and the list of automatic abilities holds a
    // pointer to the type's list.
    rat.collectDefense(defense, autoLists, passives);
    EXPECT_EQ(defense.elements[5], 5);
    ASSERT_EQ(autoLists.size(), 1u);
    EXPECT_EQ(autoLists[0], &enemy("大鼠").autoAbilities);
    EXPECT_EQ(passives.levelOf("斬り"), 2);
}

TEST_F(MemberTest, LearnableAbilitiesNeedTheStatusAndATrueCondition)
{
    // 氷柱 is no ability of the shell; it must vanish, since the call replaces the list.
    Member::Abilities out{ability("氷柱")};
    shellMember(0).learnableAbilities(out);
    // 火球 is missing because 知力 is 2 and 11 is needed. The result keeps the order of the shell's
    // entries.
    EXPECT_EQ(out, (Member::Abilities{ability("斬り"), ability("突き")}));

    shellMember(Member::kTopLevelExperience).learnableAbilities(out);
    // 知力 20 now admits 火球, while the false condition keeps 祈り out at any level.
    EXPECT_EQ(out, (Member::Abilities{ability("斬り"), ability("火球"), ability("突き")}));
}

TEST_F(MemberTest, SlotAbilitiesAreTheUnionOfTheirSourcesEachOnce)
{
    struct Case {
        const char* weapon;
        Member::Abilities expected;
    };
    // At level 0: 魔法 5, 機械 28; learnt 斬り and 突き.
    const Case cases[] = {
        // Learnt through the shared 接触, then the common list (0 and the
        // repeated 斬り add nothing), then the potential the skills allow.
        {"剣", {ability("斬り"), ability("突き"), ability("秘剣")}},
        // No learnt ability shares 魔法; the table gives the school's
        // abilities the skills allow.
        {"杖", {ability("火球")}},
        // 無 serves every learnt ability.
        {"棒", {ability("斬り"), ability("突き")}},
        {nullptr, {}},
    };
    Member member = shellMember(0);
    for (const Case& c : cases) {
        // Slot 0 keeps its sword throughout, so the empty result for an empty slot 1 shows that
        // only the slot asked for counts.
        member.equipment[1] = c.weapon ? tool(c.weapon) : nullptr;
        Member::Abilities out{ability("奥義")};
        member.slotAbilities(out, 1);
        EXPECT_EQ(out, c.expected) << (c.weapon ? c.weapon : "empty");
    }
}

TEST_F(MemberTest, ArmourDefenseSumsTheLastThreeSlots)
{
    Member member = shellMember(0);
    member.equipment[4] = tool("靴");
    member.equipment[5] = tool("守りの指輪");
    ElementValues elements;
    // A leftover value that must be gone afterwards: unlike collectDefense, armourDefense starts
    // the elements from zero.
    elements[0] = 9;
    Database::PassiveList passives;
    // Hat 3 + shoes 2 + ring 1 = 6. The sword in slot 0 has defense 7, which would show if weapon
    // slots counted.
    EXPECT_EQ(member.armourDefense(elements, &passives), 6);
    EXPECT_EQ(elements[0], 0);
    // Hat 10 + shoes 5; the shell's own 熱 10 is not part of the armour.
    EXPECT_EQ(elements[4], 15);
    EXPECT_EQ(elements[5], -4);
    // Levels of the same passive add up over the pieces, 1 from the hat and 2 from the shoes. The
    // list may be null when only the defense is wanted, as in the next call.
    EXPECT_EQ(passives.levelOf("斬り"), 3);
    EXPECT_EQ(member.armourDefense(elements, nullptr), 6);
}

TEST_F(MemberTest, SaveElementHoldsTheItemsInOrder)
{
    Member member = shellMember(0);
    member.equipment[5] = tool("守りの指輪");
    // An empty slot is still written, as a bare tool, because a tool's position gives its slot on
    // reading. Tools and the shell are stored by full name, and the first EP is the current one,
    // apart from the maximum in status.
    EXPECT_EQ(saved(member), "ghost{name 剣士アルト;experience 0;EP 10;tool 剣;tool;tool;tool 帽子;tool;tool 守りの指輪;"
                             "status{HP 100;SP 20;EP 10;腕力 10;敏捷 6;体力 8;知力 2;精神 4;}"
                             "skill{魔法 5;妖術 0;神法 0;機械 28;}}");
}

TEST_F(MemberTest, WriteThenReadGivesTheSameMemberByteForByte)
{
    Member member = shellMember(kHalfway);
    // These changes move the member away from what its experience alone would give, so set-up
    // values put back by read would show in the comparison.
    member.addEP(-3);
    member.status.HP += 7;
    member.skills[2] = 4;
    member.equipment[0] = nullptr;
    member.equipment[2] = tool("棒");
    member.equipment[5] = tool("守りの指輪");
    const std::string text = saved(member);

    Nml::Document document;
    ASSERT_TRUE(document.parse(text.c_str(), false));
    // Starts out with the sword in slot 0, which the saved empty slot must clear.
    Member loaded = shellMember(0);
    String problem;
    ASSERT_TRUE(loaded.read(*document.findChild("ghost"), problem)) << problem.text();
    EXPECT_EQ(saved(loaded), text);
    EXPECT_EQ(loaded.shell(), &alto());
    EXPECT_EQ(loaded.experience, kHalfway);
    // 55 - 3 for the current EP, and 550 + 7 for the HP below.
    EXPECT_EQ(loaded.ep(), 52);
    EXPECT_EQ(loaded.status.HP, 557);
    EXPECT_EQ(loaded.skills[2], 4);
    for (int32_t slot = 0; slot < Member::kEquipmentSlots; ++slot) {
        EXPECT_EQ(loaded.equipment[slot], member.equipment[slot]) << slot;
    }
}

TEST_F(MemberTest, ReadRefusesNamesTheDatabaseLacksAndValuesOutOfBoundsAndKeepsTheMember)
{
    struct Case {
        const char* element;
        const char* problem;
    };
    // A refusal names the path to the value, its bounds and the value found, or the name that was
    // not found. The EP case passes the general range of 0 to 9999 and fails on the maximum of 9
    // in its own status.
    const Case cases[] = {
        {"ghost{ name 剣士ボルト; experience 5; }", "no shell has the name \"剣士ボルト\""},
        {"ghost{ experience 5; }", "no shell has the name \"\""},
        {"ghost{ name 剣士アルト; experience 5; tool; tool 鉄の剣; }", "no tool has the name \"鉄の剣\""},
        // Values play never reaches.
        {"ghost{ name 剣士アルト; experience -1; EP 5; status{ HP 9; EP 9; } }",
         "party.ghost 剣士アルト.experience lies outside 0 to 2147483647: -1"},
        {"ghost{ name 剣士アルト; EP -1; status{ HP 9; EP 9; } }",
         "party.ghost 剣士アルト.EP lies outside 0 to 9999: -1"},
        {"ghost{ name 剣士アルト; EP 10; status{ HP 9; EP 9; } }",
         "party.ghost 剣士アルト.EP lies above the EP status value"},
        {"ghost{ name 剣士アルト; status{ HP 0; } }", "party.ghost 剣士アルト.status.HP lies below 1"},
        {"ghost{ name 剣士アルト; status{ HP 9; 知力 -3; } }",
         "party.ghost 剣士アルト.status.知力 lies outside 0 to 9999: -3"},
        {"ghost{ name 剣士アルト; status{ HP 9; } skill{ 妖術 -1; } }",
         "party.ghost 剣士アルト.skill.妖術 lies outside 0 to 30: -1"},
        {"ghost{ name 剣士アルト; status{ HP 9; } skill{ 機械 31; } }",
         "party.ghost 剣士アルト.skill.機械 lies outside 0 to 30: 31"},
    };
    for (const Case& c : cases) {
        Member member = shellMember(kHalfway);
        // The text taken before the call shows that a refused element changes nothing, even where
        // the fault comes after valid values, as with the second tool or the last skill.
        const std::string before = saved(member);
        String problem;
        EXPECT_FALSE(member.read(element(c.element), problem)) << c.element;
        EXPECT_STREQ(problem.text(), c.problem);
        EXPECT_EQ(saved(member), before) << c.element;
    }

    // Fewer than six tool attributes and missing values read as empty; the
    // top values are in bounds.
    Member member;
    String problem;
    ASSERT_TRUE(member.read(element("ghost{ name 剣士アルト; tool 杖; EP 1; status{ HP 1; EP 1; } skill{ 機械 30; } }"),
                            problem))
        << problem.text();
    // The single tool attribute fills slot 0 by its position, and the later slots stay empty. EP 1
    // equal to its maximum, HP 1 and 機械 30 each lie exactly on a limit.
    EXPECT_EQ(member.equipment[0], tool("杖"));
    EXPECT_EQ(member.equipment[1], nullptr);
    EXPECT_EQ(member.status.SP, 0);
    EXPECT_EQ(member.skills[0], 0);
    EXPECT_EQ(member.experience, 0);
}

} // namespace
