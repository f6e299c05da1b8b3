#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "battle/Spoils.h"
#include "battle/TargetMap.h"
#include "database/Ability.h"
#include "database/values/TableBounds.h"

#include <algorithm>

namespace {

// The formula's inputs one at a time: which battle value the power names, a
// weapon stronger than the arm, the random spread, the records merged from
// what the actor holds, and the rules that depend on sides and on the kind.
class DamageFormulaTest : public BattleTest {
protected:
    // 炎剣 in hand carries heat and poison, 冷剣 beside it cold; the helmet
    // carries sound and paralysis, the charm a recoil of curse.
    void addDocuments() override
    {
        const std::string tools = std::string(kTools) + R"(
tool{ name 炎剣; icon 剣; price 10; attack 12; attack{ element 熱; addition{ name 毒; accuracy 101; } } }
tool{ name 冷剣; icon 剣; price 10; attack 12; attack{ element 冷; addition{ name 錯乱; accuracy 101; } } }
tool{ name 鈴兜; icon 兜; price 5; slot あたま; defense 1; attack{ factor 音; addition{ name 痺れ; accuracy 101; } } }
tool{ name 呪い札; icon 札; price 5; slot そのた; attack{ recoil{ name 衰弱; accuracy 100; } } }
)";
        FakeDocuments::set("src/data/tool.txt", tools.c_str());
        const std::string abilities = std::string(kAbilities) + kActionAbilities + kBasicCommands + R"(
ability{ name 素打; range 遠; power{ constance 100; random 0; } attack{ factor 接触; } }
ability{ name 吸い薙ぎ; range 遠; area 列; power{ constance 10; random 0; } attack{ factor 吸収,音; } }
ability{ name 吸い癒し; type 補助; range 遠; power{ constance 30; random 0; } attack{ factor 吸収; } }
)";
        FakeDocuments::set("src/data/ability.txt", abilities.c_str());
    }

    // An actor whose seven battle values all differ, and a bare target on
    // the other side.
    struct Fighters {
        Unit& actor;
        Unit& target;
    };

    Fighters fighters()
    {
        Unit& actor = partyUnit(0, 0);
        Unit& target = enemyUnit(0, 0);
        actor.battleValues.clear();
        actor.battleValues.Weapon = 30;
        actor.battleValues.Protector = 5;
        actor.battleValues.Attack = 10;
        actor.battleValues.Magic = 40;
        actor.battleValues.Speed = 25;
        actor.battleValues.Resist = 15;
        actor.battleValues.Charisma = 35;
        target.battleValues.clear();
        target.defense.clear();
        return {actor, target};
    }

    static std::vector<std::string> namesOf(const std::vector<StateChange>& changes)
    {
        std::vector<std::string> out;
        for (const StateChange& change : changes) {
            out.push_back(change.state->name.text());
        }
        return out;
    }
};

TEST_F(DamageFormulaTest, ThePowerReadsTheBattleValueItNamesAndTheWeakerOfWeaponAndArm)
{
    // Weapon 30 over Attack 10: w = (30 + 3 x 10) / 4 = 15, F = value + 10 +
    // 3, E = 2, so X = F x 2 x 15 / 2 = 15 F.
    struct Case {
        int32_t statusIndex;
        int32_t amount;
    };
    const Case cases[] = {
        {0, 15 * 43}, {1, 15 * 18}, {2, 15 * 23}, {3, 15 * 53}, {4, 15 * 38}, {5, 15 * 28}, {6, 15 * 48},
    };
    for (const Case& c : cases) {
        battle->units.clear();
        Fighters f = fighters();
        Database::Ability ability;
        ability.power.statusIndex = c.statusIndex;
        ability.power.statusPercent = 20;
        ability.power.random = 0.0f;
        const Database::Attack attack;
        const ActionResult result(f.target, f.actor, ability, attack);
        EXPECT_EQ(result.kind, ActionResult::kDamage) << c.statusIndex;
        EXPECT_EQ(result.amount, c.amount) << c.statusIndex;
    }

    // The arm stronger than the weapon: w = (30 + 3 x 30) / 4 = 30.
    battle->units.clear();
    Fighters f = fighters();
    f.actor.battleValues.Attack = 50;
    Database::Ability ability;
    ability.power.statusIndex = 3;
    ability.power.statusPercent = 20;
    ability.power.random = 0.0f;
    const ActionResult strong(f.target, f.actor, ability, Database::Attack());
    EXPECT_EQ(strong.amount, 30 * 53);
}

TEST_F(DamageFormulaTest, TheRandomPartSpreadsEveryTermOverItsWholeWidth)
{
    // random 0.25: each term lies in [0.75, 1.25) of its value at e = 1, and
    // two hundred draws come near both ends.
    struct Case {
        const char* what;
        int32_t constance, multiplier;
        float rate;
        int32_t atOne;
    };
    const Case cases[] = {
        {"a constance of 1000", 1000, 0, 0.0f, 1000},
        // Weapon 12, Attack 50, Attack named: w = 12, F = 61.2, E = 1.5.
        {"the status part", 0, 15, 0.0f, 550},
        {"a rate of 10 of 5000 HP", 0, 0, 0.1f, 500},
    };
    for (const Case& c : cases) {
        battle->units.clear();
        Fighters f = fighters();
        f.actor.battleValues.Weapon = 12;
        f.actor.battleValues.Attack = 50;
        f.target.hp = 5000;
        Database::Ability ability;
        ability.power.statusIndex = 2;
        ability.power.statusPercent = c.multiplier;
        ability.power.constance = c.constance;
        ability.power.rate = c.rate;
        ability.power.random = 0.25f;
        int32_t lowest = INT32_MAX;
        int32_t highest = INT32_MIN;
        for (int32_t i = 0; i < 200; ++i) {
            const ActionResult result(f.target, f.actor, ability, Database::Attack());
            lowest = std::min(lowest, result.amount);
            highest = std::max(highest, result.amount);
        }
        const int32_t low = c.atOne * 3 / 4;
        const int32_t high = c.atOne * 5 / 4;
        EXPECT_GE(lowest, low) << c.what;
        EXPECT_LT(lowest, low + c.atOne / 50) << c.what;
        EXPECT_LT(highest, high) << c.what;
        EXPECT_GT(highest, high - c.atOne / 50) << c.what;
    }
}

TEST_F(DamageFormulaTest, TheWeaponInHandAndTheArmourAddTheirRecordsToTheAction)
{
    Member& member = shellMember("剣士アルト");
    member.equipment[0] = tool("冷剣");
    member.equipment[1] = tool("炎剣");
    member.equipment[3] = tool("鈴兜");
    member.equipment[5] = tool("呪い札");
    Unit* actor = new Unit(&member, battle.get());
    battle->units.add(actor);
    actor->x = 0;
    actor->y = 0;
    Unit& target = enemyUnit(0, 0);
    // The weapon of slot 1 in hand, not the one of slot 0.
    actor->weaponSlot = 1;
    battle->refreshUnits();
    target.defense.clear();
    target.defense.factors.sound = 50;
    target.battleValues.Resist = 0;
    BattleAction action(*actor, ability("素打"), -2, 1, 0, 0, "素打", false, false);
    EXPECT_EQ(action.attack.factors.contact, 1);
    EXPECT_EQ(action.attack.factors.sound, 1);
    EXPECT_EQ(action.attack.elements.heat, 1);
    EXPECT_EQ(action.attack.elements.cold, 0);
    ASSERT_EQ(action.results.count(), 1);
    const ActionResult& result = *action.results.first();
    // The helmet's sound meets the target's 50.
    EXPECT_EQ(result.amount, 50);
    EXPECT_EQ(namesOf(result.stateChanges), (std::vector<std::string>{"毒", "痺れ"}));
    EXPECT_EQ(namesOf(action.selfStates), (std::vector<std::string>{"衰弱"}));

    // With the other weapon in hand, its cold and its madness come instead.
    actor->weaponSlot = 0;
    BattleAction other(*actor, ability("素打"), -2, 1, 0, 0, "素打", false, false);
    EXPECT_EQ(other.attack.elements.heat, 0);
    EXPECT_EQ(other.attack.elements.cold, 1);
    EXPECT_EQ(namesOf(other.results.first()->stateChanges), (std::vector<std::string>{"錯乱", "痺れ"}));
}

TEST_F(DamageFormulaTest, OnlyACloseBlowAtTheOtherSideFromTheRearIsHalved)
{
    struct Case {
        const char* what;
        int32_t range;
        bool rear, ownSide;
        int32_t amount;
    };
    const Case cases[] = {
        {"close, rear, at the other side", TargetMap::kReachClose, true, false, 50},
        {"close, rear, at its own side", TargetMap::kReachClose, true, true, 100},
        {"close, in front, at the other side", TargetMap::kReachClose, false, false, 100},
        {"far, rear, at the other side", TargetMap::kReachFar, true, false, 100},
    };
    for (const Case& c : cases) {
        battle->units.clear();
        Fighters f = fighters();
        Unit& ally = partyUnit(1, 3);
        if (c.rear) {
            f.actor.x = 2;
            f.actor.y = 2;
            partyUnit(1, 1);
        }
        ASSERT_EQ(f.actor.isRear(), c.rear) << c.what;
        Unit& target = c.ownSide ? ally : f.target;
        target.battleValues.clear();
        target.defense.clear();
        Database::Ability ability;
        ability.range = c.range;
        ability.power.constance = 100;
        ability.power.random = 0.0f;
        const ActionResult result(target, f.actor, ability, Database::Attack());
        EXPECT_EQ(result.amount, c.amount) << c.what;
    }
}

// 癒し adds 守り at accuracy 100 (no surer than the resistance roll would
// allow for damage).
TEST_F(DamageFormulaTest, ASupportsStatesLandWithoutTheImmunityAndTheResistanceRoll)
{
    Fighters f = fighters();
    Unit& friendUnit = partyUnit(1, 1);
    friendUnit.battleValues.Resist = 90;
    f.actor.battleValues.Charisma = 0;
    friendUnit.defense.resists.set(database().states().indexOfRecord(&stateNamed("守り")), true);
    ASSERT_TRUE(friendUnit.isImmune(stateNamed("守り")));
    // Hit, the addition's roll, and a float that would fail p = 0.1.
    reseedSoThat([](Tarvik::Random& mirror) {
        return mirror.getInt(100) <= 100 && mirror.getInt(100) < 100 && mirror.getFloat(1.0f) > 0.5f;
    });
    const ActionResult heal(friendUnit, f.actor, ability("癒し"), ability("癒し").attack);
    EXPECT_EQ(heal.kind, ActionResult::kHeal);
    EXPECT_EQ(namesOf(heal.stateChanges), (std::vector<std::string>{"守り"}));

    // The same record as damage meets the immunity.
    Database::Ability harm;
    harm.power.constance = 30;
    harm.power.random = 0.0f;
    const ActionResult blow(friendUnit, f.actor, harm, ability("癒し").attack);
    EXPECT_EQ(blow.kind, ActionResult::kDamage);
    EXPECT_TRUE(blow.stateChanges.empty());
}

TEST_F(DamageFormulaTest, ADrainTakesBackOnlyTheDamageDealt)
{
    Unit& actor = partyUnit(0, 0);
    Unit& a = enemyUnit(0, 1);
    Unit& deaf = enemyUnit(1, 1);
    enemyUnit(2, 1);
    Unit& friendUnit = partyUnit(1, 1);
    a.defense.factors.sound = 0;
    // Immune to sound: a miss, whatever its amount.
    deaf.defense.factors.sound = 100;
    BattleAction sweep(actor, ability("吸い薙ぎ"), -2, 1, 0, 1, "", false, false);
    sweep.addDrain();
    ASSERT_EQ(sweep.results.count(), 3);
    ASSERT_EQ(sweep.selfResults.count(), 1);
    EXPECT_EQ(sweep.selfResults.first()->kind, ActionResult::kHeal);
    EXPECT_EQ(sweep.selfResults.first()->amount, 20);

    // A heal with the factor takes nothing back.
    BattleAction heal(actor, ability("吸い癒し"), -2, 0, 1, 1, "", false, false);
    heal.addDrain();
    ASSERT_EQ(heal.results.count(), 1);
    EXPECT_EQ(heal.results.first()->target, &friendUnit);
    EXPECT_EQ(heal.results.first()->kind, ActionResult::kHeal);
    EXPECT_EQ(heal.selfResults.count(), 0);
}

// The largest values the value sets' sums can reach, against the largest
// power the ability table allows: no step of the formula, of applying two
// such blows before the next refresh, or of the battle's totals leaves the
// int range.
TEST_F(DamageFormulaTest, TheLargestValuesHoldAtEveryStep)
{
    Unit& actor = partyUnit(0, 0);
    Unit& target = partyUnit(0, 1);
    for (int32_t i = 0; i < BattleValues::kCount; ++i) {
        actor.battleValues[i] = INT32_MAX;
        target.battleValues[i] = INT32_MAX;
    }
    actor.battleValues.Charisma = 0;
    target.battleValues.Protector = 0;
    target.defense.clear();
    Database::Ability ability;
    ability.range = TargetMap::kReachFar;
    ability.power.statusIndex = 2;
    ability.power.statusPercent = TableBounds::kPower;
    ability.power.constance = TableBounds::kPower;
    ability.power.rate = 1.0f;
    ability.power.random = 0.0f;
    // 毒牙's additions: the one at 60 percent is rolled against the Resist.
    const Database::Attack& attack = this->ability("毒牙").attack;
    for (int32_t i = 0; i < 20; ++i) {
        const ActionResult result(target, actor, ability, attack);
        ASSERT_EQ(result.kind, ActionResult::kDamage);
        EXPECT_EQ(result.amount, INT32_MAX);
    }

    ActionResult blow(target, actor, ability, Database::Attack());
    blow.apply();
    blow.apply();
    EXPECT_EQ(target.hp, INT32_MIN);
    EXPECT_EQ(battle->cost.hp, INT32_MAX);
    EXPECT_EQ(battle->energyCost(), 2 * (INT32_MAX / 5));
    battle->cost.ep = INT32_MAX;
    EXPECT_EQ(battle->energyCost(), INT32_MAX);
    // A blow on a fallen member costs energy: the total stays at the top.
    ActionResult onDown(target, actor, ability, Database::Attack());
    onDown.outcome = ActionResult::kLandedOnDown;
    ASSERT_GT(onDown.epAmount(), 0);
    onDown.apply();
    EXPECT_EQ(battle->cost.ep, INT32_MAX);
    EXPECT_GT(actor.turnOrderValue(), 0.0f);
    actor.member->addEP(INT32_MAX);
    EXPECT_EQ(actor.member->ep(), actor.member->status.EP);

    // A heal of the largest amount on a unit at the top.
    ability.type = Database::Ability::kSupportType;
    ActionResult heal(target, actor, ability, Database::Attack());
    target.hp = INT32_MAX;
    heal.apply();
    EXPECT_EQ(target.hp, INT32_MAX);

    // The spoils and a state's level stop at the top likewise.
    Spoils spoils;
    spoils.techniquePoints = INT32_MAX;
    spoils.add(*enemyUnit(0, 0).member);
    EXPECT_EQ(spoils.techniquePoints, INT32_MAX);
    target.states.apply(stateNamed("毒"), INT32_MAX);
    target.states.apply(stateNamed("毒"), INT32_MAX);
    EXPECT_EQ(target.states.level101(), INT32_MAX);
}

} // namespace

