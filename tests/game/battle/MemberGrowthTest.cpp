#include "BattleFixture.h"

#include "database/values/SkillValues.h"

#include <functional>

namespace {

constexpr int32_t kDraws = 4000;

class MemberGrowthTest : public BattleTest {
protected:
    // The generator just before the first of its draws that the test wants
    // (the first draws of nearby seeds lie close together, so the draws of
    // one seed are searched).
    static void moveToDraw(const std::function<bool(float)>& wanted)
    {
        for (int32_t skip = 0; skip < kDraws; ++skip) {
            reseed(7);
            for (int32_t i = 0; i < skip; ++i) {
                GameRandom::instance()->getFloat(1.0f);
            }
            if (wanted(GameRandom::instance()->getFloat(1.0f))) {
                reseed(7);
                for (int32_t i = 0; i < skip; ++i) {
                    GameRandom::instance()->getFloat(1.0f);
                }
                return;
            }
        }
        ADD_FAILURE() << "no draw of the seed is that";
    }

    static void reseed(int32_t seed)
    {
        GameRandom::destroy();
        GameRandom::createSeeded(seed);
    }

    struct Gains {
        StatusValues status;
        SkillValues skills;
    };

    static Gains grow(Member& member, const StatusValues& enemies, const FactorValues& used = FactorValues())
    {
        Gains gains;
        member.grow(gains.status, gains.skills, enemies, 0, used);
        return gains;
    }
};

TEST_F(MemberGrowthTest, AValueAtItsLevelRisesJustBelowItsChance)
{
    // 腕力 40 at its level value after enemies of 腕力 40: x = -10, so the
    // chance is 0.025 x 1000 / 50 = 0.5.
    StatusValues enemies;
    enemies.strength = 40;
    for (const bool below : {true, false}) {
        Member& member = shellMember("見習い育成");
        member.status.SP = 99;
        moveToDraw([below](float r) { return below ? r >= 0.49f && r < 0.4995f : r >= 0.5005f && r < 0.51f; });
        const Gains gains = grow(member, enemies);
        EXPECT_EQ(gains.status.strength, below ? 1 : 0) << (below ? "below" : "above");
        EXPECT_EQ(member.status.strength, below ? 41 : 40);
        for (int32_t i = 0; i < StatusValues::kCount; ++i) {
            if (i != 3) {
                EXPECT_EQ(gains.status[i], 0) << i;
            }
        }
    }
}

TEST_F(MemberGrowthTest, HpFarBelowItsLevelRisesJustBelowItsChance)
{
    // HP 249 of its level value 999, no enemy HP to measure: d / (d + 750) =
    // 0.5, and y = (0.05 x -349 / 449 + 0.05) x 999 / 1000 = 0.0111, so p is
    // 0.5056.
    for (const bool below : {true, false}) {
        Member& member = shellMember("見習い育成");
        member.status.HP = 249;
        moveToDraw([below](float r) { return below ? r >= 0.503f && r < 0.5053f : r >= 0.5058f && r < 0.508f; });
        const Gains gains = grow(member, StatusValues());
        EXPECT_EQ(gains.status.HP > 0, below) << (below ? "below" : "above");
        members.clear();
    }
}

TEST_F(MemberGrowthTest, WithoutFallenEnemiesTheChancesStayNumbers)
{
    // SP 0 of a level value 98: at least 98 / 148 even with no enemy HP to
    // measure against (a logarithm of 0 would leave no chance at all).
    Member& member = shellMember("見習い育成");
    member.status.SP = 0;
    moveToDraw([](float r) { return r < 0.6f; });
    const Gains gains = grow(member, StatusValues());
    EXPECT_EQ(gains.status.SP, 1);
    EXPECT_EQ(member.status.SP, 1);
}

TEST_F(MemberGrowthTest, HpRisesByUpToThirtyOneButNeverPast999)
{
    StatusValues enemies;
    enemies.HP = 1000000;
    bool reachedTop = false;
    for (int32_t i = 0; i < 400; ++i) {
        Member& member = shellMember("見習い育成");
        member.status.HP = 995;
        const Gains gains = grow(member, enemies);
        EXPECT_LE(member.status.HP, 999);
        EXPECT_EQ(gains.status.HP, member.status.HP - 995);
        reachedTop = reachedTop || member.status.HP == 999;
        members.clear();
    }
    EXPECT_TRUE(reachedTop);

    // The rise is 1 plus a draw of 0 to 30.
    for (const int32_t draw : {0, 30}) {
        Member& member = shellMember("見習い育成");
        member.status.HP = 900;
        reseedSoThat([draw](Tarvik::Random& mirror) { return mirror.getFloat(1.0f) < 0.1f && mirror.getInt(31) == draw; });
        EXPECT_EQ(grow(member, enemies).status.HP, 1 + draw) << "draw " << draw;
    }
}

TEST_F(MemberGrowthTest, ExperienceStopsAtLevelOneHundredAndSkillsGrowOnlyByUse)
{
    Member& top = shellMember("見習い育成", Member::kTopLevelExperience);
    StatusValues statusGains;
    SkillValues skillGains;
    top.grow(statusGains, skillGains, StatusValues(), 5000, FactorValues());
    EXPECT_EQ(top.experience, Member::kTopLevelExperience);
    Member& young = shellMember("見習い育成");
    young.grow(statusGains, skillGains, StatusValues(), 5000, FactorValues());
    EXPECT_EQ(young.experience, 5000);

    // 魔法 unused, or 機械 at 30, never rises; a used 魔法 rises sometimes.
    FactorValues machine;
    machine.machine = 1;
    FactorValues magic;
    magic.magic = 1;
    int32_t magicRises = 0;
    for (int32_t i = 0; i < 200; ++i) {
        Member& member = shellMember("見習い育成");
        EXPECT_EQ(grow(member, StatusValues(), machine).skills[3], 0);
        EXPECT_EQ(member.skills[3], 30);
        const int32_t before = member.skills[0];
        const Gains gains = grow(member, StatusValues(), magic);
        EXPECT_EQ(member.skills[0] - before, gains.skills[0]);
        magicRises += gains.skills[0];
        members.clear();
    }
    EXPECT_GT(magicRises, 0);
    EXPECT_LT(magicRises, 199);
}

// The largest spoils a fight can leave (the sums saturate there): the
// experience stops at the top of the int range and each value still rises
// by its usual step.
TEST_F(MemberGrowthTest, TheLargestSpoilsHoldAtEveryStep)
{
    Member& member = shellMember("剣士アルト", 1);
    StatusValues enemies;
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        enemies[i] = INT32_MAX;
    }
    FactorValues used;
    used.setAll(1);
    const StatusValues before = member.status;
    StatusValues statusGains;
    SkillValues skillGains;
    member.grow(statusGains, skillGains, enemies, INT32_MAX, used);
    EXPECT_EQ(member.experience, INT32_MAX);
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        EXPECT_GE(statusGains[i], 0) << i;
        EXPECT_LE(statusGains[i], i == 0 ? 31 : 1) << i;
        EXPECT_EQ(member.status[i], before[i] + statusGains[i]) << i;
    }
    for (int32_t j = 0; j < SkillValues::kCount; ++j) {
        EXPECT_LE(skillGains[j], 1) << j;
    }
}

TEST_F(MemberGrowthTest, HpSpAndEpArePulledByTheStrongestEnemysHpEachByItsOwnConstants)
{
    // Each value just short of its level value, everything before it in
    // the growth order at its limit, so that its draw comes first. The
    // chances, worked by hand: HP 998 of 999 after enemies of 10 000 HP,
    // SP 98 of 98 and EP 98 of 99 after enemies of 100 000 000 HP.
    struct Case {
        const char* what;
        int32_t index, value, enemyHp;
        float chance;
    };
    const Case cases[] = {
        {"HP", 0, 998, 10000, 0.026525f},
        {"SP", 1, 98, 100000000, 0.177154f},
        {"EP", 2, 98, 100000000, 0.207108f},
    };
    StatusValues enemies;
    for (const Case& c : cases) {
        enemies.HP = c.enemyHp;
        for (const bool below : {true, false}) {
            Member& member = shellMember("見習い育成");
            member.status.SP = 99;
            member.status.EP = 99;
            member.status[c.index] = c.value;
            const float p = c.chance;
            moveToDraw([&](float r) { return below ? r >= p - 0.004f && r < p - 0.001f : r > p + 0.001f && r < p + 0.004f; });
            const Gains gains = grow(member, enemies);
            EXPECT_EQ(gains.status[c.index] > 0, below) << c.what << (below ? " below" : " above");
        }
    }
}

TEST_F(MemberGrowthTest, ASkillRisesByItsDistanceToTheLevelItsOwnSchoolAndItsShareOfAllSkills)
{
    // At level 1 (n = 0), skills 魔法 5 and 機械 30 (T = 35); 魔法 is the
    // shell's own school. 魔法: t = 0 - 5 + 10, q = (sat(13, 8) + 2) / 2 x 0.1
    // x 15 / 45. 妖術: t = 0, q = (sat(8, 8) + sat(-5, 2) + 2) / 2 x 0.1 x 10 / 45.
    struct Case {
        const char* what;
        int32_t index;
        float chance;
    };
    const Case cases[] = {
        {"魔法", 0, 0.045422f},
        {"妖術", 1, 0.037356f},
    };
    for (const Case& c : cases) {
        FactorValues used;
        used[c.index] = 1;
        for (const bool below : {true, false}) {
            Member& member = shellMember("見習い育成");
            member.status.SP = 99;
            member.status.strength = 99;
            const float q = c.chance;
            moveToDraw([&](float r) { return below ? r >= q - 0.004f && r < q - 0.001f : r > q + 0.001f && r < q + 0.004f; });
            const Gains gains = grow(member, StatusValues(), used);
            EXPECT_EQ(gains.skills[c.index], below ? 1 : 0) << c.what << (below ? " below" : " above");
            EXPECT_EQ(gains.status.strength, 0);
        }
    }
}

// The values are pulled toward the level that the fight's experience
// brought: 腕力 40 at level fraction 0.52 is far below its 539 and rises on a
// draw of 0.85 to 0.9, which its level before (40, a chance of 1 / 6) would
// not allow.
TEST_F(MemberGrowthTest, ValuesArePulledTowardTheLevelTheExperienceBrought)
{
    Member& member = shellMember("見習い育成");
    member.status.HP = 999;
    for (int32_t i = 1; i < StatusValues::kCount; ++i) {
        member.status[i] = 99;
    }
    member.status.strength = 40;
    moveToDraw([](float r) { return r >= 0.85f && r < 0.9f; });
    StatusValues statusGains;
    SkillValues skillGains;
    member.grow(statusGains, skillGains, StatusValues(), 187478, FactorValues());
    EXPECT_EQ(statusGains.strength, 1);
    EXPECT_EQ(member.status.strength, 41);
}

// The skills measure the level the fight's experience brought, in whole
// steps: 187 478 experience is level fraction 0.52, 15.6 thirtieths, so 15.
// 妖術 at 10 of 10 in all: t = 5, q = (sat(13, 8) + sat(0, 2) + 2) / 2 x 0.1.
TEST_F(MemberGrowthTest, SkillsGrowTowardWholeStepsOfTheLevelTheExperienceBrought)
{
    constexpr float q = 0.136266f;
    FactorValues used;
    used[1] = 1;
    for (const bool below : {true, false}) {
        Member& member = shellMember("見習い育成");
        member.status.HP = 999;
        for (int32_t i = 1; i < StatusValues::kCount; ++i) {
            member.status[i] = 99;
        }
        member.skills.clear();
        member.skills[1] = 10;
        moveToDraw([&](float r) { return below ? r >= q - 0.004f && r < q - 0.001f : r > q + 0.001f && r < q + 0.004f; });
        StatusValues statusGains;
        SkillValues skillGains;
        member.grow(statusGains, skillGains, StatusValues(), 187478, used);
        EXPECT_EQ(member.experience, 187478);
        EXPECT_EQ(skillGains[1], below ? 1 : 0) << (below ? "below" : "above");
        EXPECT_EQ(member.skills[1], below ? 11 : 10);
    }
}

} // namespace
