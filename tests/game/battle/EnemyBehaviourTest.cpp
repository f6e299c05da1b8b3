#include "BattleFixture.h"

#include "Tarvik/Base/Random.h"

#include <string>

namespace {

// 番兵 walks one of two exclusive branches by its HP, each drawing once by
// the default number; 双撃 draws its one ability twice; 気紛れ draws only
// what it cannot use now (an expression of 0) or cannot aim (an attack on
// its own cell); 控え draws nothing of its own (a number of 0) but still
// walks its exclusive branch.
class EnemyBehaviourTest : public BattleTest {
protected:
    void addDocuments() override
    {
        const std::string enemies = std::string(kEnemies) + R"(
enemy{ name 番兵; model 鼠; level 1,100; status{ HP 100; } defense{ }
	next{ ability 遠撃; HP 0,50; } next{ ability 近撃; HP 51,100; } }
enemy{ name 双撃; model 鼠; level 1,100; status{ HP 100; } defense{ } number 2; ability 遠撃; }
enemy{ name 気紛れ; model 鼠; level 1,100; status{ HP 100; } defense{ } number 3; ability 封印中; ability 自撃; }
enemy{ name 控え; model 鼠; level 1,100; status{ HP 100; } defense{ } number 0; ability 遠撃; next{ ability 近撃; } }
)";
        FakeDocuments::set("src/data/enemy.txt", enemies.c_str());
    }

    // The enemy with its maximum HP at 100, so that hp is the ratio in
    // percent.
    Unit& enemyAt(int32_t x, int32_t y, const char* name, int32_t hp = 100)
    {
        Unit& unit = enemyUnit(x, y, name);
        unit.member->status.HP = 100;
        unit.hp = hp;
        return unit;
    }

    static const char* reservedName(const Unit& unit, int32_t i)
    {
        return unit.reserved.get(i)->ability->name.text();
    }
};

TEST_F(EnemyBehaviourTest, HpBoundsOfABranchAreInclusive)
{
    struct Case {
        int32_t hp;
        const char* ability;
    };
    const Case cases[] = {{30, "遠撃"}, {50, "遠撃"}, {51, "近撃"}, {100, "近撃"}};
    partyUnit(0, 2);
    for (const Case& c : cases) {
        Unit& guard = enemyAt(0, 2, "番兵", c.hp);
        battle->decideEnemies();
        ASSERT_EQ(guard.reserved.count(), 1) << c.hp;
        EXPECT_STREQ(reservedName(guard, 0), c.ability) << c.hp;
        EXPECT_EQ(guard.reserved.first()->targetSide, 0);
        battle->units.remove(&guard);
    }
}

TEST_F(EnemyBehaviourTest, ANodeOfNumberZeroDrawsNothingButStillWalksItsBranches)
{
    partyUnit(0, 2);
    Unit& reserve = enemyAt(0, 2, "控え");
    battle->decideEnemies();
    ASSERT_EQ(reserve.reserved.count(), 1);
    EXPECT_STREQ(reservedName(reserve, 0), "近撃");
}

TEST_F(EnemyBehaviourTest, ADoubleDrawReservesTwiceEachAimedByItsOwnLottery)
{
    Unit& front = partyUnit(0, 2);
    Unit& rear = partyUnit(2, 0);
    Unit& twice = enemyAt(0, 2, "双撃");
    // Two picks of the one candidate, then the two lotteries over 16/17
    // (the unit facing it) and 16/26: the first lands on the front unit,
    // the second on the rear one.
    const float facing = 16.0f / 17.0f;
    const float total = facing + 16.0f / 26.0f;
    reseedSoThat([&](Tarvik::Random& mirror) {
        mirror.getFloat(100.0f);
        mirror.getFloat(100.0f);
        return mirror.getFloat(total) < facing && mirror.getFloat(total) >= facing;
    });
    battle->decideEnemies();
    ASSERT_EQ(twice.reserved.count(), 2);
    const ReservedAction& first = *twice.reserved.get(0);
    const ReservedAction& second = *twice.reserved.get(1);
    EXPECT_TRUE(first.first);
    EXPECT_TRUE(second.first);
    EXPECT_EQ(first.weaponSlot, 0);
    EXPECT_EQ(first.targetX, front.x);
    EXPECT_EQ(first.targetY, front.y);
    EXPECT_EQ(second.targetX, rear.x);
    EXPECT_EQ(second.targetY, rear.y);
}

TEST_F(EnemyBehaviourTest, OnlyEnemiesThatNeedACommandDecideAndUnusableDrawsAreDropped)
{
    Unit& member = partyUnit(0, 2);
    Unit& fickle = enemyAt(0, 1, "気紛れ");
    Unit& charging = enemyAt(0, 2, "双撃");
    charging.reserve(0, ability("溜め撃ち"), 0, 0, 2);
    Unit& paralysed = enemyAt(1, 2, "双撃");
    paralysed.states.apply(stateNamed("痺れ"), 1);
    Unit& fallen = enemyAt(2, 2, "双撃", 0);
    battle->decideEnemies();
    EXPECT_EQ(member.reserved.count(), 0);
    EXPECT_EQ(fickle.reserved.count(), 0);
    ASSERT_EQ(charging.reserved.count(), 1);
    EXPECT_STREQ(reservedName(charging, 0), "溜め撃ち");
    EXPECT_EQ(paralysed.reserved.count(), 0);
    EXPECT_EQ(fallen.reserved.count(), 0);
}

} // namespace
