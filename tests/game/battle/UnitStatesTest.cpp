/*
 * Checks how lasting states are stored, run down and cured, and what effects do to a unit. The
 * first tests drive a StateSet alone, since the rules for level and remaining turns live there.
 * The later ones go through a Unit, whose applyEffect either puts a state into its set or acts at
 * once on points, modifiers, reservations or the battle's field effect. From levels, passives and
 * HP the unit then works out poison damage and recovery, and the last tests cover the end of a
 * turn and the messages that show an effect.
 */
#include "BattleFixture.h"

#include "foundation/Nml/Document.h"
#include "interface/menu/Widget.h"

#include <cmath>

namespace {

class UnitStatesTest : public BattleTest {
protected:
    // levelAt and turnsAt take the index of the state's record in the table, whereas level takes
    // the state's ID, as in level(400, -1). The two numbers are not interchangeable.
    int32_t indexOf(const char* name) const { return database().states().indexOfRecord(&stateNamed(name)); }
};

TEST_F(UnitStatesTest, ANewApplicationKeepsReplacesOrAddsByOverwrite)
{
    // Each state stands at level 1 with 3 of its 4 turns left when level 2 arrives. Overwrite 0
    // leaves both as they are, 1 takes the new level and the full 4 turns, and 2 adds up to 1 + 2
    // = 3 and also restarts the turns.
    struct Case {
        const char* state; // timer 4, overWrite 0, 1 or 2
        int32_t level, turns;
    };
    const Case cases[] = {{"上書き0", 1, 3}, {"上書き1", 2, 4}, {"上書き2", 3, 4}};
    for (const Case& c : cases) {
        StateSet set;
        set.apply(stateNamed(c.state), 1);
        set.decay();
        set.apply(stateNamed(c.state), 2);
        EXPECT_EQ(set.levelAt(indexOf(c.state)), c.level) << c.state;
        EXPECT_EQ(set.turnsAt(indexOf(c.state)), c.turns) << c.state;
    }
}

TEST_F(UnitStatesTest, ANegativeAmountLowersTheLevelToZeroAndKeepsTheTurns)
{
    StateSet set;
    const Database::State& poison = stateNamed("毒");
    set.apply(poison, 3);
    set.decay();
    // 3 - 5 would be -2, but the level stops at 0. The 2 turns left of the timer of 3 remain, so a
    // turn count above 0 does not prove that a state is active.
    set.apply(poison, -5);
    EXPECT_EQ(set.level101(), 0);
    EXPECT_EQ(set.turnsAt(indexOf("毒")), 2);
}

TEST_F(UnitStatesTest, AStateLastsItsTimerThenVanishesByChance)
{
    StateSet set;
    set.apply(stateNamed("長期"), 1); // timer 2, vanish 100
    set.apply(stateNamed("居座り"), 1); // timer 1, vanish 0
    // Two decays use up the timer of 2 and the state is still on; only the third, which finds no
    // turns left, lets the vanish chance of 100 remove it.
    set.decay();
    set.decay();
    EXPECT_EQ(set.level(400, -1), 1);
    set.decay();
    EXPECT_EQ(set.level(400, -1), 0);
    EXPECT_EQ(set.turnsAt(indexOf("長期")), 0);
    for (int32_t i = 0; i < 20; ++i) {
        set.decay();
    }
    EXPECT_EQ(set.level(401, -1), 1);

    // Once its timer has run out, 毒 (vanish 40) goes on a roll below 40.
    for (const int32_t roll : {39, 40}) {
        StateSet poisoned;
        poisoned.apply(stateNamed("毒"), 1);
        for (int32_t i = 0; i < 3; ++i) {
            poisoned.decay();
        }
        // Reseeding comes after the three decays that empty the timer, so that the chosen roll is
        // the one the fourth decay draws. The bound is exclusive: 39 cures, 40 does not.
        reseedSoThat([roll](Tarvik::Random& mirror) { return mirror.getInt(100) == roll; });
        poisoned.decay();
        EXPECT_EQ(poisoned.level101(), roll < 40 ? 0 : 1) << "roll " << roll;
    }
}

TEST_F(UnitStatesTest, HarmfulStatesAndTheDamageFactor)
{
    StateSet set;
    EXPECT_FALSE(set.hasHarmful());
    EXPECT_EQ(set.damageFactor(), 1.0f);
    set.apply(stateNamed("守り"), 1);
    EXPECT_EQ(set.damageFactor(), 0.5f);
    set.apply(stateNamed("無敵"), 1);
    EXPECT_EQ(set.damageFactor(), 0.0f);
    set.apply(stateNamed("毒"), 2);
    EXPECT_TRUE(set.hasHarmful());
    // The cure takes the level of 毒 to 0 but leaves its 3 turns, and it passes over 守り (ID 107),
    // which is not harmful.
    set.cureHarmful();
    EXPECT_FALSE(set.hasHarmful());
    EXPECT_EQ(set.turnsAt(indexOf("毒")), 3);
    EXPECT_EQ(set.level(107, -1), 1);
}

TEST_F(UnitStatesTest, InstantEffectsActAtOnce)
{
    Unit& unit = partyUnit(0, 0);
    // ID 1 at 50 % of an effective SP maximum of 31.
    unit.sp = 0;
    // 50 % of 31 is 15.5, truncated to 15. Starting from 0 SP keeps the maximum from cutting the
    // gain.
    unit.applyEffect(stateNamed("気力回復"), 50);
    EXPECT_EQ(unit.sp, 15);

    unit.applyEffect(stateNamed("腕力上昇"), 2);
    EXPECT_EQ(unit.modifiers.strength, 10);
    EXPECT_EQ(unit.modifierTurns.strength, 3);
    // Each level is worth 5, so one more level makes 10 + 5 = 15. The turns already running stay
    // at 1 and do not go back to 3.
    unit.modifierTurns.strength = 1;
    unit.applyEffect(stateNamed("腕力上昇"), 1);
    EXPECT_EQ(unit.modifiers.strength, 15);
    EXPECT_EQ(unit.modifierTurns.strength, 1);
    unit.applyEffect(stateNamed("体力低下"), 1);
    EXPECT_EQ(unit.modifiers.stamina, -5);
    // A parameter that names no status value changes nothing.
    StatusValues before = unit.modifiers;
    unit.applyEffect(stateNamed("謎上昇"), 3);
    for (int32_t i = 0; i < StatusValues::kCount; ++i) {
        EXPECT_EQ(unit.modifiers[i], before[i]);
    }

    unit.reserved.addNew()->ability = &ability("斬り");
    unit.applyEffect(stateNamed("溜め崩し"), 1);
    EXPECT_EQ(unit.reserved.count(), 0);

    unit.applyEffect(stateNamed("毒"), 1);
    unit.applyEffect(stateNamed("守り"), 1);
    unit.applyEffect(stateNamed("治療"), 1);
    EXPECT_EQ(unit.states.level101(), 0);
    EXPECT_EQ(unit.states.level(107, -1), 1);

    // The battle holds one field effect, so the second replaces the first.
    unit.applyEffect(stateNamed("結界"), 1);
    EXPECT_EQ(battle->fieldEffect, 1);
    unit.applyEffect(stateNamed("封印"), 1);
    EXPECT_EQ(battle->fieldEffect, 2);

    // Unlike 治療 above, this also removes 守り, and it resets raised and lowered modifiers alike.
    unit.applyEffect(stateNamed("浄化"), 1);
    EXPECT_EQ(unit.states.level(107, -1), 0);
    EXPECT_EQ(unit.modifiers.strength, 0);
    EXPECT_EQ(unit.modifiers.stamina, 0);

    unit.applyEffect(stateNamed("即死"), 1);
    EXPECT_EQ(unit.hp, 0);
}

TEST_F(UnitStatesTest, TheStatusEffectShowsNameHpAndTheStrongAndWeakPoints)
{
    Unit& unit = partyUnit(0, 0);
    unit.hp = 42;
    unit.applyEffect(stateNamed("看破"), 1);
    // The swordsman: 熱 +10, 冷 -4 and the factor 音 +5.
    const std::vector<std::string> lines = {"アルト", "HP 42 / 100", "熱に強い", "冷に弱い", "音に強い"};
    // Stops the test on a wrong count, before the loop asks for messages that may not be there.
    ASSERT_EQ(state->messageCount(), static_cast<int32_t>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(static_cast<const Widget::Text*>(state->message(int32_t(i)).widget(0))->text().text(), lines[i]);
    }
    // Each showing appends five messages, so the HP line of the second is number 5 + 1 = 6 and
    // that of the third 10 + 1 = 11. Above 10000 HP both numbers are hidden; exactly 10000 is
    // still shown.
    unit.hp = 10001;
    unit.showStatus();
    EXPECT_STREQ(static_cast<const Widget::Text*>(state->message(6).widget(0))->text().text(), "HP ????? / ?????");
    unit.hp = 10000;
    unit.showStatus();
    EXPECT_STREQ(static_cast<const Widget::Text*>(state->message(11).widget(0))->text().text(), "HP 10000 / 100");
}

TEST_F(UnitStatesTest, PoisonGrowsWithTheLevelAndTheHpLost)
{
    Unit& unit = partyUnit(0, 0);
    struct Case {
        int32_t level, hp, damage;
    };
    // Effective maximum 100: at half HP s = 0.5, so 5 sqrt(n 100) / 2.
    const Case cases[] = {{0, 100, 0}, {1, 100, 1}, {1, 50, 25}, {4, 50, 50}, {1, 1, 39}, {1, 0, 0}};
    for (const Case& c : cases) {
        unit.states.clear();
        if (c.level > 0) {
            unit.states.apply(stateNamed("毒"), c.level);
        }
        unit.hp = c.hp;
        EXPECT_EQ(unit.poisonDamage(), c.damage) << "level " << c.level << ", HP " << c.hp;
    }
}

TEST_F(UnitStatesTest, AutomaticRecoveryByThePassiveAndTheResist)
{
    Member& member = shellMember("剣士アルト");
    Unit unit(&member, battle.get());
    struct Case {
        int32_t level, resist, maximum, hp, amount;
    };
    // Level 30 gives 1.16 x 0.30 x 100 = 34.8, truncated to 34. Level 100 with a resist of 900
    // would give 10 x 900 = 9000 and is capped at 999, which is more than the 850 HP missing: the
    // result is not cut to the room left. A unit at 0 HP recovers nothing.
    const Case cases[] = {
        {0, 16, 100, 50, 0},
        // f = 1.16 x 0.01: 1.16 of 100 truncated, then at least 1.
        {1, 16, 100, 50, 1},
        // 0.58 of 50 truncates to 0: the floor lifts it to 1.
        {1, 16, 50, 25, 1},
        {30, 16, 100, 50, 34},
        {100, 900, 900, 50, 999},
        {30, 16, 100, 0, 0},
    };
    for (const Case& c : cases) {
        member.status.HP = c.maximum;
        // Maximum, passives and Resist are set directly, without recompute(), which would derive
        // the last two anew from the member and overwrite the case.
        unit.passives.clear();
        if (c.level > 0) {
            Nml::Document document;
            document.parse(("passive{ ability{ name 自動回復; level " + std::to_string(c.level) + "; } }").c_str(),
                           true);
            Database::PassiveList list;
            list.read(*document.child(0));
            unit.passives.merge(list);
        }
        unit.battleValues.Resist = c.resist;
        unit.hp = c.hp;
        EXPECT_EQ(unit.autoRecovery(), c.amount) << "level " << c.level;
    }
}

TEST_F(UnitStatesTest, TurnEndRunsModifiersDownAndDropsUnfiredReservations)
{
    Unit& unit = partyUnit(0, 0);
    unit.modifiers.strength = 10;
    unit.modifiers.spirit = -5;
    unit.modifierTurns.strength = 3;
    // Strength loses 2 a turn while its three turns run and 1 a turn after that; spirit, given no
    // turns here, climbs by 1. Both stop at 0 without crossing it.
    const int32_t expected[] = {8, 6, 4, 3, 2, 1, 0};
    const int32_t falling[] = {-4, -3, -2, -1, 0, 0, 0};
    const int32_t turns[] = {2, 1, 0, 0, 0, 0, 0};
    for (int32_t i = 0; i < 7; ++i) {
        unit.endTurn();
        EXPECT_EQ(unit.modifiers.strength, expected[i]);
        EXPECT_EQ(unit.modifiers.spirit, falling[i]);
        EXPECT_EQ(unit.modifierTurns.strength, turns[i]);
    }

    unit.reserved.addNew()->ability = &ability("斬り");
    // A reservation still charging survives the end of the turn; one whose charge has reached 0 is
    // dropped.
    unit.chargeTurns = 1;
    unit.endTurn();
    EXPECT_EQ(unit.reserved.count(), 1);
    unit.chargeTurns = 0;
    unit.endTurn();
    EXPECT_EQ(unit.reserved.count(), 0);
}

TEST_F(UnitStatesTest, EffectDisplaysAndTheirMarks)
{
    FakeDocuments::set("src/picture/battle/status.txt",
                       "model{ name 腕力上昇; } model{ name b; } model{ name c; } model{ name d; } model{ name e; }"
                       " model{ name f; } model{ name g; } model{ name 体力低下; }");
    FakeDocuments::set("src/picture/battle/状態異常.txt", "model{ name スタン; }");
    Unit& unit = partyUnit(0, 0);
    unit.addStateMessage(stateNamed("気力回復"), 50);
    unit.addStateMessage(stateNamed("腕力上昇"), 2);
    unit.addStateMessage(stateNamed("体力低下"), 1);
    unit.addStateMessage(stateNamed("溜め崩し"), 1);
    // No mark for a parameter outside the five attributes, nor for effects
    // without a display.
    unit.addStateMessage(stateNamed("謎上昇"), 1);
    unit.addStateMessage(stateNamed("毒"), 1);
    // An amount of 0 adds no message, so the count stays at four: the SP number and three marks.
    unit.addDamageMessage(0, 0xffffffffu, false, 0.0f);
    ASSERT_EQ(unit.messages.count(), 4);
    const auto* sp = dynamic_cast<const Unit::DamageMessage*>(unit.messages.get(0));
    ASSERT_NE(sp, nullptr);
    EXPECT_EQ(sp->amount, 15);
    EXPECT_EQ(sp->color, 0xff80ffffu);
    const char* marks[] = {"腕力上昇", "体力低下", "スタン"};
    const int32_t counts[] = {2, 1, 1};
    for (int32_t i = 0; i < 3; ++i) {
        // Message 0 is the SP number, so the marks start at 1. The count of a mark is the level
        // passed in, 2 for 腕力上昇.
        const auto* mark = dynamic_cast<const Unit::StateMessage*>(unit.messages.get(i + 1));
        ASSERT_NE(mark, nullptr);
        EXPECT_STREQ(mark->model->name.text(), marks[i]);
        EXPECT_EQ(mark->count, counts[i]);
    }
}

} // namespace
