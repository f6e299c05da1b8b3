#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "database/Ability.h"

namespace {

// 衛兵 carries, in this order, the counter 斬り返し (parry 50), the pursuit
// 追い討ち and the final attack 道連れ, all answering 接触.
class UnitResponsesTest : public BattleTest {
protected:
    void addDocuments() override
    {
        const std::string enemies = std::string(kEnemies) + R"(
enemy{ name 衛兵; model 鼠; level 1,100; status{ HP 100; 腕力 10; } defense{ }
	auto{ ability 斬り返し; } auto{ ability 追い討ち; } auto{ ability 道連れ; } }
)";
        FakeDocuments::set("src/data/enemy.txt", enemies.c_str());
    }

    // The hero's action against the cell of the unit, made and resolved.
    std::unique_ptr<BattleAction> strike(Unit& hero, Unit& target, const char* name)
    {
        return std::make_unique<BattleAction>(hero, ability(name), -2, target.side, target.x, target.y, name, false,
                                              false);
    }

    static const Database::AutoTrigger& triggerOf(const char* name) { return *ability(name).defaultTrigger; }

    static std::vector<std::string> namesOf(const List<BattleAction>& actions)
    {
        std::vector<std::string> out;
        for (List<BattleAction>::Iterator i(actions); !i.atEnd(); i.next()) {
            out.push_back(i.current()->name.text());
        }
        return out;
    }
};

TEST_F(UnitResponsesTest, ACounterAnswersTheFactorsItWaitsForAndParriesHalf)
{
    Unit& hero = partyUnit(0, 0);
    Unit& guard = enemyUnit(0, 0, "衛兵");
    auto blow = strike(hero, guard, "殴り");
    ASSERT_EQ(blow->resultFor(guard)->amount, 20);
    std::unique_ptr<BattleAction> answer(guard.tryEquippedAutomatics(*blow));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->ability, &ability("斬り返し"));
    EXPECT_EQ(answer->actor, &guard);
    EXPECT_EQ(answer->targets, std::vector<Unit*>{&hero});
    EXPECT_STREQ(answer->name.text(), "斬り返し");
    EXPECT_EQ(blow->resultFor(guard)->amount, 10);

    // 術 is not 接触; a unit the action did not reach does not answer.
    auto spell = strike(hero, guard, "雷");
    EXPECT_EQ(guard.tryEquippedAutomatics(*spell), nullptr);
    Unit& bystander = enemyUnit(1, 1, "衛兵");
    EXPECT_EQ(bystander.tryEquippedAutomatics(*blow), nullptr);
    // A smart trigger does not answer a miss.
    blow->resultFor(guard)->reduce(100);
    EXPECT_EQ(guard.tryEquippedAutomatics(*blow), nullptr);
}

TEST_F(UnitResponsesTest, AFinalAttackAnswersOnlyTheKillingBlow)
{
    Unit& hero = partyUnit(0, 0);
    Unit& guard = enemyUnit(0, 0, "衛兵");
    const Database::Ability& last = ability("道連れ");
    auto blow = strike(hero, guard, "殴り");
    guard.hp = 21;
    EXPECT_EQ(guard.tryAutomatic(*blow, -2, last, triggerOf("道連れ")), nullptr);
    guard.hp = 20;
    std::unique_ptr<BattleAction> answer(guard.tryAutomatic(*blow, -2, last, triggerOf("道連れ")));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->targets, std::vector<Unit*>{&hero});
    // A pursuit never answers another's action.
    EXPECT_EQ(guard.tryAutomatic(*blow, -2, ability("追い討ち"), triggerOf("追い討ち")), nullptr);
}

TEST_F(UnitResponsesTest, AReflectionAnswersWithTheIncomingAbility)
{
    Unit& hero = partyUnit(0, 0);
    Unit& mage = enemyUnit(0, 0);
    auto spell = strike(hero, mage, "雷");
    std::unique_ptr<BattleAction> back(mage.tryAutomatic(*spell, -2, ability("跳ね返し"), triggerOf("跳ね返し")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->ability, &ability("雷"));
    EXPECT_STREQ(back->name.text(), "跳ね返し");
    EXPECT_EQ(back->targets, std::vector<Unit*>{&hero});
    // Parry 100: the incoming spell misses the reflector.
    EXPECT_EQ(spell->resultFor(mage)->kind, ActionResult::kMiss);

    auto again = strike(hero, mage, "雷");
    std::unique_ptr<BattleAction> mirrored(mage.tryAutomatic(*again, -2, ability("ミモリ"), triggerOf("ミモリ")));
    ASSERT_NE(mirrored, nullptr);
    EXPECT_STREQ(mirrored->name.text(), "ミモリ「雷」");
}

TEST_F(UnitResponsesTest, AnAnswerTheUnitCannotPayForIsNone)
{
    Unit& hero = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    auto blow = strike(foe, hero, "殴り");
    hero.sp = 0;
    EXPECT_EQ(hero.tryAutomatic(*blow, -2, ability("連弾"), triggerOf("斬り返し")), nullptr);
    EXPECT_EQ(blow->resultFor(hero)->amount, 20);
    hero.sp = 5;
    std::unique_ptr<BattleAction> paid(hero.tryAutomatic(*blow, -2, ability("連弾"), triggerOf("斬り返し")));
    ASSERT_NE(paid, nullptr);
    EXPECT_EQ(hero.sp, 0);
}

// The field's answer, the waiting reservation's, the state's, then the
// equipment's; the state's parry of 100 turns the blow into a miss, which
// the equipment's smart counter does not answer.
TEST_F(UnitResponsesTest, AllAnswersOfOneUnitInTheirOrder)
{
    Unit& hero = partyUnit(0, 0);
    Unit& guard = enemyUnit(0, 0, "衛兵");
    battle->fieldEffect = 1;
    guard.reserve(0, ability("斬り返し"), 0, 0, 0);
    guard.chargeTurns = 0;
    guard.states.apply(stateNamed("受け身"), 1);
    List<BattleAction> actions;
    actions.add(strike(hero, guard, "殴り").release());
    guard.collectAutomatics(actions);
    EXPECT_EQ(namesOf(actions), (std::vector<std::string>{"殴り", "ミルダン", "斬り返し", "パリィ"}));
    // The answers aim at the guard itself (supports) or at the hero.
    EXPECT_EQ(actions.get(1)->targets, std::vector<Unit*>{&guard});
    EXPECT_EQ(actions.get(2)->targets, std::vector<Unit*>{&hero});
    EXPECT_EQ(actions.get(3)->targets, std::vector<Unit*>{&guard});
    EXPECT_EQ(actions.first()->resultFor(guard)->kind, ActionResult::kMiss);
    // The waiting reservation stays for the next action.
    EXPECT_EQ(guard.reserved.count(), 1);

    // Without the state the equipment's counter answers last.
    guard.states.clear();
    List<BattleAction> next;
    next.add(strike(hero, guard, "殴り").release());
    guard.collectAutomatics(next);
    EXPECT_EQ(namesOf(next), (std::vector<std::string>{"殴り", "ミルダン", "斬り返し", "斬り返し"}));
    EXPECT_EQ(next.first()->resultFor(guard)->amount, 5);
}

TEST_F(UnitResponsesTest, PursuitsFollowTheActorsOwnActionOfTheirFactors)
{
    Unit& guard = enemyUnit(0, 0, "衛兵");
    std::vector<const Database::Ability*> pursuits{&ability("斬り")};
    guard.collectPursuits(pursuits, ability("殴り").attack.factors);
    EXPECT_EQ(pursuits, std::vector<const Database::Ability*>{&ability("追い討ち")});
    guard.collectPursuits(pursuits, ability("雷").attack.factors);
    EXPECT_TRUE(pursuits.empty());
}

} // namespace
