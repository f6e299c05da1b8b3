/*
 * Checks the random encounter roll by driving it with a hand-set step counter and recording the
 * battles it starts. A test reads an encounter element into the table, sets the counter and the
 * other play variables, then rolls. The roll hands a battle to the registered starter, which
 * appends it to a global list that the tests count and inspect. A counter back at 0 marks a won
 * chance, even when no battle follows. Shares are measured over many rolls, so those checks allow
 * a tolerance.
 */
#include "SiteFixture.h"

#include "database/EncounterTable.h"
#include "database/variables/VariableStore.h"
#include "field/site/FieldEncounter.h"
#include "flow/play/Party.h"
#include "foundation/Nml/Document.h"
#include "member/Member.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

// The passives, and tools to wear them in the accessory slot besides the
// site tests' own.
constexpr const char* kAbilities = R"(
ability{ name エンカウント回避; power{ } attack{ } }
ability{ name 奇襲サポート; power{ } attack{ } }
ability{ name 奇襲回避; power{ } attack{ } }
ability{ name バックアタック回避; power{ } attack{ } }
)";
constexpr const char* kPassiveTools = R"(
tool{ name 鈴; icon 鈴; price 0; slot そのた; passive{ ability{ name エンカウント回避; level 1; } } }
tool{ name 笛; icon 笛; price 0; slot そのた; passive{ ability{ name 奇襲サポート; level 1; } } }
tool{ name 盾; icon 盾; price 0; slot そのた;
	passive{ ability{ name 奇襲回避; level 1; } ability{ name バックアタック回避; level 2; } } }
)";
constexpr int32_t kAccessorySlot = 3;

// The recording battle starter: every start it was handed.
struct Started {
    std::string scene;
    const EncounterGroup* group;
    FieldEncounter::Situation situation;
    float levelBonus;
};
// Global because the starter is a free function with no fixture to reach; it outlives a test, so
// it has to be cleared before each count.
std::vector<Started> gStarted;

void recordStart(PlayState&, const FieldEncounter::BattleStart& start)
{
    gStarted.push_back({start.scene, start.group, start.situation, start.levelBonus});
}

} // namespace

// The roll over a real play state whose party of one wears the test's
// passive tools, with tables read from the test's "encounter" elements and
// the recording starter registered.
class EncounterRollTest : public SiteTest {
protected:
    void SetUp() override
    {
        SiteTest::SetUp();
        // The site was built on the play state, so it goes first, and both go before the database.
        // The new texts must be set before startDatabase() reads them.
        mSite.reset();
        mPlay.reset();
        Database::destroy();
        FakeDocuments::set("src/data/ability.txt", kAbilities);
        // Appended to the fixture's tools, so those stay available by name.
        FakeDocuments::set("src/data/tool.txt", (std::string(SiteFixtures::kTools) + kPassiveTools).c_str());
        startDatabase();
        mPlay.reset(new PlayState());
        mSite.reset(new FieldSite(*mPlay));
        mPlay->party().addMember("剣士アルト");
        gStarted.clear();
        FieldEncounter::setBattleStarter(recordStart);
    }

    void TearDown() override
    {
        // The starter is registered statically and would otherwise stay in place for the next
        // test.
        FieldEncounter::setBattleStarter(nullptr);
        SiteTest::TearDown();
    }

    void read(const std::string& element)
    {
        mDocument.clear();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(mDocument.parse(element.c_str(), true));
        mTable.read(*mDocument.child(0));
    }

    void wear(const char* tool)
    {
        mPlay->party().slot(0).member->equipment[kAccessorySlot] = SiteTest::tool(tool);
    }

    int32_t& variable(const char* name) { return mPlay->variables().integer(name); }
    bool roll() { return FieldEncounter::roll(mTable, *mPlay); }

    // Rolls with the counter set each time to steps - 1 before, so that
    // each roll counts the steps-th step; the number of battles started.
    int32_t rollAtStep(int32_t steps, int32_t times)
    {
        int32_t started = 0;
        for (int32_t i = 0; i < times; ++i) {
            // Set again on each pass because a roll changes it: a lost chance leaves it at steps,
            // a won one puts it back to 0.
            variable("encounter") = steps - 1;
            if (roll()) {
                ++started;
                    }
        }
        return started;
    }

    // The number of battles of each situation out of many far past the
    // threshold.
    std::array<int32_t, 4> situationCounts(int32_t battles)
    {
        gStarted.clear();
        // Ends only if battles really start, so it needs a table with a group, a starter and no
        // refusal. At frequency 100, step 2000 is 1968 past the threshold and nearly every roll
        // wins.
        while (static_cast<int32_t>(gStarted.size()) < battles) {
            rollAtStep(2000, 1);
        }
        std::array<int32_t, 4> counts{};
        for (const Started& start : gStarted) {
            ++counts[start.situation];
        }
        return counts;
    }

    Nml::Document mDocument;
    EncounterTable mTable;
};

TEST_F(EncounterRollTest, NoBattleStartsUntilTheThresholdOfThirtyTwoStepsOverTheFrequency)
{
    // The threshold is 3200 / frequency: 3200 / 50 = 64, 3200 / 200 = 16.
    for (const auto& [frequency, threshold] : {std::pair{50, 64}, {100, 32}, {200, 16}}) {
        SCOPED_TRACE(frequency);
        read("encounter{ scene 草原; frequency " + std::to_string(frequency) + "; group{ } }");
        variable("encounter") = 0;
        // The threshold step itself is still free of battles; the first chance comes one step
        // later.
        for (int32_t step = 1; step <= threshold; ++step) {
            ASSERT_FALSE(roll()) << step;
        }
        EXPECT_EQ(variable("encounter"), threshold);
        EXPECT_TRUE(gStarted.empty());
        // One step past it the chance is 1 / 1025, 32 past it one half.
        EXPECT_LT(rollAtStep(threshold + 1, 2000), 10);
        const int32_t half = rollAtStep(threshold + 32, 4000);
        // With n steps past the threshold the chance is n^2 / (n^2 + 32^2). Over 4000 rolls the
        // standard deviation is about 0.008, so 0.03 leaves room for chance.
        EXPECT_NEAR(half / 4000.0f, 0.5f, 0.03f);
        gStarted.clear();
    }
}

TEST_F(EncounterRollTest, AnEmptyTableNeitherCountsNorRolls)
{
    for (const char* element : {"encounter{ none; scene 草原; frequency 100; }", "encounter{ scene 草原; frequency 100; }"}) {
        read(element);
        // Far past the threshold of 32, so only the lack of a usable group can hold the battle
        // back.
        variable("encounter") = 500;
        EXPECT_FALSE(roll());
        EXPECT_EQ(variable("encounter"), 500);
    }
    EXPECT_TRUE(gStarted.empty());
}

TEST_F(EncounterRollTest, TheStartCarriesTheSceneTheGroupByPriorityAndTheLevelBonus)
{
    read("encounter{ scene 夜の原; frequency 100; group{ priority 0; } group{ priority 100; } }");
    // Eleven steps past the threshold: the bonus is 0.1 x 10^2 / (10^2 + 10^2).
    while (gStarted.size() < 20) {
        // The chance here is 121 / (121 + 1024), about 0.11, so twenty battles take some 190
        // rolls.
        rollAtStep(32 + 11, 1);
    }
    for (const Started& start : gStarted) {
        EXPECT_EQ(start.scene, "夜の原");
        // Compared by address: the start points at the table's own group, and priority 0 never
        // wins against 100.
        EXPECT_EQ(start.group, mTable.groups.element(1));
        EXPECT_FLOAT_EQ(start.levelBonus, 0.05f);
    }
}

TEST_F(EncounterRollTest, BeforeThePartysFirstBattleTheSituationIsAlwaysEven)
{
    // Weights far above 1: once the party has fought, every battle has a
    // first strike.
    read("encounter{ scene 草原; frequency 100; group{ forestall 1000; backAttack 1000; } }");
    // By the shares in the next test, 1000 raises 0.05 to 0.5 for each of the two weights; with
    // 0.10 from this tool the sum passes 1 and leaves nothing for an even start.
    wear("笛");
    variable("battleCount") = 0;
    EXPECT_EQ(situationCounts(200)[FieldEncounter::kEven], 200);
    variable("battleCount") = 1;
    EXPECT_EQ(situationCounts(200)[FieldEncounter::kEven], 0);
}

TEST_F(EncounterRollTest, TheFirstStrikeChancesFollowTheGroupAndThePartysPassives)
{
    struct Case {
        const char* tool;
        const char* group;
        // Indexed by situation, with the even start first. It takes what the other three leave: 1
        // - 0.05 - 0.03 - 0.03 = 0.89 with the shield.
        std::array<float, 4> shares;
    };
    const Case cases[] = {
        {nullptr, "group{ }", {0.85f, 0.05f, 0.05f, 0.05f}},
        {"笛", "group{ }", {0.80f, 0.10f, 0.05f, 0.05f}},
        {"盾", "group{ }", {0.89f, 0.05f, 0.03f, 0.03f}},
        {nullptr, "group{ forestall 200; backAttack 0; }", {0.85f, 0.05f, 0.10f, 0.0f}},
    };
    // Any count above 0 will do; at 0 every battle would be even.
    variable("battleCount") = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tool ? c.tool : "no passive") + " " + c.group);
        read(std::string("encounter{ scene 草原; frequency 100; ") + c.group + " }");
        // Takes off the tool of the previous case, which would otherwise alter the shares of a
        // case without one.
        mPlay->party().slot(0).member->equipment[kAccessorySlot] = nullptr;
        if (c.tool) {
            wear(c.tool);
        }
        const std::array<int32_t, 4> counts = situationCounts(10000);
        for (int32_t situation = 0; situation < 4; ++situation) {
            // The tolerance is narrower than the 0.02 between 0.05 and 0.03, so a passive without
            // effect fails here.
            EXPECT_NEAR(counts[situation] / 10000.0f, c.shares[situation], 0.012f) << situation;
        }
    }
}

TEST_F(EncounterRollTest, EncounterAvoidanceRefusesBattlesOnSitesWellBelowThePartysProgress)
{
    loadSiteMap(mapSource(2, 2, {}));
    // Ownership passes to the play state and mSite is null afterwards, so the map is loaded first.
    mPlay->setSite(mSite.release());
    mPlay->variables().addInteger("クルメラ.固定", false, false).value = 1;
    VariableStore::IntegerVariable& siteLevel = mPlay->variables().addInteger("クルメラ.レベル", false, false);
    variable("progress") = 50;
    read("encounter{ scene 草原; frequency 100; group{ } }");
    wear("鈴");
    struct Case {
        int32_t battleCount;
        int32_t siteLevel;
        bool refused;
    };
    // At progress 50 the avoidance refuses level 29 but not 31. With no battle fought yet it
    // refuses nothing, even at level 10.
    for (const Case& c : {Case{1, 29, true}, Case{1, 31, false}, Case{0, 10, false}}) {
        SCOPED_TRACE(std::to_string(c.battleCount) + " battles, level " + std::to_string(c.siteLevel));
        variable("battleCount") = c.battleCount;
        siteLevel.value = c.siteLevel;
        gStarted.clear();
        int32_t chancesWon = 0;
        while (chancesWon < 50) {
            variable("encounter") = 1999;
            const bool started = roll();
            // Tells a refused battle from a lost chance: a refusal still resets the counter, while
            // a lost chance leaves it at 2000.
            if (variable("encounter") == 0) {
                ++chancesWon;
                EXPECT_EQ(started, !c.refused);
            }
        }
        EXPECT_EQ(gStarted.size(), c.refused ? 0u : 50u);
    }
}

TEST_F(EncounterRollTest, WithoutABattleStarterTheWonChanceStartsNoBattle)
{
    FieldEncounter::setBattleStarter(nullptr);
    read("encounter{ scene 草原; frequency 100; group{ } }");
    int32_t chancesWon = 0;
    for (int32_t i = 0; i < 10; ++i) {
        variable("encounter") = 1999;
        EXPECT_FALSE(roll());
        chancesWon += variable("encounter") == 0 ? 1 : 0;
    }
    // Nearly all ten chances should be won; asking for more than five keeps a rare loss from
    // failing the test.
    EXPECT_GT(chancesWon, 5);
}
