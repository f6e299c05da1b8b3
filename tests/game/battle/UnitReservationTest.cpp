/*
 * Checks how a unit reserves abilities, pays for them and becomes ready to fire, and then how its
 * value in the turn order and its targets are drawn. reserve() adds an entry for each repetition
 * and sets the slot and the charge that later calls and the readiness checks go by. The tests set
 * charge, recoil, SP and HP by hand to reach a situation without running a battle. Where chance
 * decides, the generator is reseeded first, so that the expected result can be worked out from the
 * same draw.
 */
#include "BattleFixture.h"

namespace {

using UnitReservationTest = BattleTest;

TEST_F(UnitReservationTest, AReservationRepeatsByStateAndOnlyItsFirstEntryPays)
{
    struct Case {
        const char* ability;
        int32_t level301, level302;
        int32_t entries, charge;
    };
    // The entries are (1 + level301) * (1 + level302), the first factor counting for 術 alone: 連弾
    // at levels 2 and 1 gives 3 * 2 = 6. The charge is 1 for an ability without one of its own, 3
    // for 溜め撃ち, and 0 as soon as 302 is present.
    const Case cases[] = {
        {"斬り", 0, 0, 1, 1},
        {"溜め撃ち", 0, 0, 1, 3},
        // 301 repeats 術 only; 302 repeats everything and ends the charge.
        {"斬り", 2, 0, 1, 1},
        {"連弾", 2, 0, 3, 1},
        {"連弾", 2, 1, 6, 0},
        {"溜め撃ち", 0, 1, 2, 0},
    };
    for (const Case& c : cases) {
        Unit& unit = partyUnit(0, 0);
        // A level of 0 acts like an absent state: the cases with two zeros get one entry and the
        // ordinary charge.
        unit.states.apply(stateNamed("連唱"), c.level301);
        unit.states.apply(stateNamed("極意"), c.level302);
        EXPECT_EQ(unit.reserve(1, ability(c.ability), 1, 2, 3), c.entries) << c.ability;
        ASSERT_EQ(unit.reserved.count(), c.entries);
        EXPECT_EQ(unit.chargeTurns, c.charge) << c.ability;
        EXPECT_EQ(unit.weaponSlot, 1);
        for (int32_t i = 0; i < c.entries; ++i) {
            const ReservedAction& entry = *unit.reserved.get(i);
            // However often the ability repeats, one entry alone is marked as first.
            EXPECT_EQ(entry.first, i == 0);
            EXPECT_EQ(entry.unit, &unit);
            EXPECT_EQ(entry.ability, &ability(c.ability));
            EXPECT_EQ(entry.weaponSlot, 1);
            // Packs side, row and column into one number, so that the target 1, 2, 3 is compared
            // as 123.
            EXPECT_EQ(entry.targetSide * 100 + entry.targetX * 10 + entry.targetY, 123);
        }
    }
    EXPECT_EQ(battle->messages.count(), 0);
}

// Repeat levels pile up without end and enemies' draws multiply: a unit holds
// no more than its limit in a turn, however they are asked for.
TEST_F(UnitReservationTest, AUnitHoldsNoMoreReservationsThanItsLimit)
{
    Unit& unit = partyUnit(0, 0);
    // Multiplied out, these levels would give 100001 * 100001 repetitions, about ten thousand
    // million and more than an int32_t holds, so the limit has to cope with that as well.
    unit.states.apply(stateNamed("連唱"), 100000);
    unit.states.apply(stateNamed("極意"), 100000);
    EXPECT_EQ(unit.repeatCount(ability("連弾")), Unit::kReservationLimit);
    EXPECT_EQ(unit.reserve(0, ability("連弾"), 1, 0, 0), Unit::kReservationLimit);
    // A full unit takes nothing more: the return value is the number of entries added, here 0.
    EXPECT_EQ(unit.reserve(0, ability("斬り"), 1, 0, 0), 0);
    EXPECT_EQ(unit.reserved.count(), Unit::kReservationLimit);

    Unit& other = partyUnit(0, 1);
    for (int32_t i = 0; i < Unit::kReservationLimit + 5; ++i) {
        other.reserve(0, ability("斬り"), 1, 0, 0);
    }
    EXPECT_EQ(other.reserved.count(), Unit::kReservationLimit);
}

TEST_F(UnitReservationTest, AFurtherReservationKeepsTheSlotAndChargeAndANoticeIsQueued)
{
    Unit& unit = partyUnit(0, 0);
    unit.reserve(2, ability("溜め撃ち"), 1, 0, 0);
    unit.chargeTurns = 1;
    EXPECT_EQ(unit.reserve(0, ability("予告"), 1, 1, 1), 1);
    // The unit keeps the slot and the charge of its first reservation, while the new entry records
    // its own slot 0 and is marked as the first of its own reservation.
    EXPECT_EQ(unit.weaponSlot, 2);
    EXPECT_EQ(unit.chargeTurns, 1);
    ASSERT_EQ(unit.reserved.count(), 2);
    EXPECT_TRUE(unit.reserved.get(1)->first);
    EXPECT_EQ(unit.reserved.get(1)->weaponSlot, 0);
    ASSERT_EQ(battle->messages.count(), 1);
    EXPECT_EQ(battle->messages.first()->unit, &unit);
    EXPECT_STREQ(battle->messages.first()->text.text(), "力を溜めている");
}

TEST_F(UnitReservationTest, CostsPaymentAndUse)
{
    Unit& unit = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    const Database::Ability& art = ability("連弾");
    EXPECT_EQ(unit.abilityCost(art).sp, 5);
    EXPECT_EQ(unit.abilityCost(art).ep, 3);
    EXPECT_TRUE(unit.canUse(art));
    // One short of the 5 SP the ability costs.
    unit.sp = 4;
    EXPECT_FALSE(unit.canPay(art));
    // 術 is free under state 104.
    unit.states.apply(stateNamed("術冴え"), 1);
    EXPECT_EQ(unit.abilityCost(art).sp, 0);
    EXPECT_TRUE(unit.canPay(art));
    // Madness forbids 術, not the rest.
    unit.states.apply(stateNamed("錯乱"), 1);
    // The cost in SP is still 0 here, so the refusal comes from the state and not from the
    // payment.
    EXPECT_FALSE(unit.canUse(art));
    EXPECT_TRUE(unit.canUse(ability("斬り")));
    unit.states.clear();
    // The SP are filled up, so that the 2 EP set next, one short of the cost of 3, are the only
    // reason for the refusal.
    unit.sp = 31;
    unit.member->addEP(-unit.member->ep() + 2);
    EXPECT_FALSE(unit.canPay(art));
    // An enemy pays whatever it is short of.
    foe.sp = 0;
    EXPECT_TRUE(foe.canPay(art));
    // Being able to pay is not enough: canUse() can refuse an ability to an enemy that pays for
    // anything.
    EXPECT_FALSE(foe.canUse(ability("封印中")));
}

TEST_F(UnitReservationTest, ReadinessToFireAndToTakeACommand)
{
    Unit& unit = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    EXPECT_TRUE(unit.needsPlayerCommand());
    EXPECT_TRUE(foe.needsCommand());
    EXPECT_FALSE(foe.needsPlayerCommand());
    EXPECT_FALSE(unit.isReadyToFire(false));

    unit.reserve(0, ability("斬り"), 1, 0, 0);
    // reserve() leaves a charge of 1 for an ordinary ability; the unit is not ready until that has
    // run down to 0.
    unit.chargeTurns = 0;
    EXPECT_FALSE(unit.needsPlayerCommand());
    EXPECT_TRUE(unit.isReadyToFire(false));
    EXPECT_FALSE(unit.isReadyToFire(true));
    unit.states.apply(stateNamed("痺れ"), 1);
    EXPECT_FALSE(unit.isReadyToFire(false));
    unit.states.clear();

    // A waiting ability answers actions instead of taking a turn.
    foe.reserve(0, ability("待ち"), 1, 0, 0);
    foe.chargeTurns = 0;
    EXPECT_TRUE(foe.isReadyToFire(true));
    EXPECT_FALSE(foe.isReadyToFire(false));

    // A recoil keeps a unit without a reservation from its command.
    unit.reserved.clear();
    unit.recoilTurns = 1;
    EXPECT_FALSE(unit.needsPlayerCommand());
}

TEST_F(UnitReservationTest, TheTurnOrderValueDrawsItsRandomPartAndNeverFallsBelowZero)
{
    Unit& unit = partyUnit(0, 0);
    unit.battleValues.Speed = 99;
    float r = 0.0f;
    // The mirror makes the draw the unit will make next, and r keeps the one from the accepted
    // seed for the formula below.
    reseedSoThat([&](Tarvik::Random& mirror) {
        r = mirror.getFloat(1.0f);
        return r > 0.5f;
    });
    // Speed 99 counts as 100, and the square of the draw takes its part away: an r of 0.6 gives
    // 100 * 0.64 + 256 = 320.
    EXPECT_FLOAT_EQ(unit.turnOrderValue(), 100.0f * (1.0f - r * r) + 256.0f);
    unit.reserve(0, ability("溜め撃ち"), 1, 0, 0);
    reseedSoThat([&](Tarvik::Random& mirror) { return (r = mirror.getFloat(1.0f)) < 0.5f; });
    EXPECT_FLOAT_EQ(unit.turnOrderValue(), 100.0f * (1.0f - r * r) + 256.0f + 40.0f);
    // The earlier reservation is removed, so that its bonus of 40 does not enter the next value.
    unit.reserved.clear();
    unit.reserve(0, ability("鈍足"), 1, 0, 0);
    EXPECT_EQ(unit.turnOrderValue(), 0.0f);
}

TEST_F(UnitReservationTest, TheTargetLotteryWeighsByDistanceAcrossTheMiddleLine)
{
    // From row 0, column 2 against row 0 column 2 and row 2 column 0.
    EXPECT_FLOAT_EQ(Battle::targetWeight(1, 0, 2, 0, 0, 2), 16.0f / 17.0f);
    EXPECT_FLOAT_EQ(Battle::targetWeight(1, 0, 2, 0, 2, 0), 16.0f / 26.0f);
    // On the unit's own side the weight is 1, although this cell is two rows and two columns away.
    EXPECT_EQ(Battle::targetWeight(1, 0, 2, 1, 2, 4), 1.0f);

    Unit& near = partyUnit(0, 2);
    Unit& far = partyUnit(2, 0);
    Unit& foe = enemyUnit(0, 2);
    // The lottery walks the weights in unit order with one draw over their
    // sum: a draw past the first weight takes the second unit.
    const float total = 16.0f / 17.0f + 16.0f / 26.0f;
    // The weights are about 0.94 and 0.62, together 1.56: a draw below 0.94 takes the near unit,
    // one between 0.94 and 1.56 the far one.
    reseedSoThat([&](Tarvik::Random& mirror) { return mirror.getFloat(total) > 16.0f / 17.0f; });
    int32_t side = -1, x = -1, y = -1;
    ASSERT_TRUE(foe.chooseTarget(ability("遠撃"), side, x, y));
    EXPECT_EQ(side * 100 + x * 10 + y, far.side * 100 + far.x * 10 + far.y);
    reseedSoThat([&](Tarvik::Random& mirror) { return mirror.getFloat(total) < 16.0f / 17.0f; });
    ASSERT_TRUE(foe.chooseTarget(ability("遠撃"), side, x, y));
    EXPECT_EQ(side * 100 + x * 10 + y, near.side * 100 + near.x * 10 + near.y);

    // The party takes the first living unit in reach; the enemy's support
    // stays on its own side.
    Unit& first = enemyUnit(1, 3);
    Unit& second = enemyUnit(1, 4);
    ASSERT_TRUE(near.chooseTarget(ability("遠撃"), side, x, y));
    EXPECT_EQ(side * 100 + x * 10 + y, foe.side * 100 + foe.x * 10 + foe.y);
    // With the foe down, the next living unit in the list is taken, which is the one at (1, 3).
    foe.hp = 0;
    ASSERT_TRUE(near.chooseTarget(ability("遠撃"), side, x, y));
    EXPECT_EQ(side * 100 + x * 10 + y, first.side * 100 + first.x * 10 + first.y);
    ASSERT_TRUE(second.chooseTarget(ability("遠援"), side, x, y));
    EXPECT_EQ(side, 1);

    // Nobody in reach: the cell stays.
    first.hp = 0;
    second.hp = 0;
    // A value no side has, so that an untouched result can be told apart. Callers must look at the
    // return value, since the cell is not reset on failure.
    side = 7;
    EXPECT_FALSE(near.chooseTarget(ability("遠撃"), side, x, y));
    EXPECT_EQ(side, 7);
}

} // namespace
