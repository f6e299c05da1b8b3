#include "BattleFixture.h"

#include "foundation/values/SkillValues.h"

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

} // namespace
