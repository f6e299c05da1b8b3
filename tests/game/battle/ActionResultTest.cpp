/*
 * Pins down how an ability used by one unit on another becomes an ActionResult, and what that
 * result then does. The constructor makes the random draws and settles kind, outcome, amount and
 * state changes; reduce() can weaken the result, apply() writes it to the units and the battle's
 * cost, and show() queues the messages. Tests start from an actor and target with cleared battle
 * values, so that the few values set by a case decide the outcome. Where chance matters, a
 * predicate draws from a mirror generator in the same order as the constructor, so a change to the
 * order or number of draws there must be repeated in these predicates.
 */
#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "database/Ability.h"

namespace {

class ActionResultTest : public BattleTest {
protected:
    // The actor's values as the formula reads them; the target stands on
    // the other side, unharmed and unguarded.
    struct Fighters {
        Unit& actor;
        Unit& target;
    };

    // Weapon and attack are written after the clearing, which would otherwise wipe them. The
    // returned references point at units of the battle, so they must be fetched again once the
    // battle's units are cleared.
    Fighters fighters(int32_t weapon, int32_t attack)
    {
        Unit& actor = partyUnit(0, 0);
        Unit& target = enemyUnit(0, 0);
        actor.battleValues.clear();
        actor.battleValues.Weapon = weapon;
        actor.battleValues.Attack = attack;
        target.battleValues.clear();
        target.defense.clear();
        return {actor, target};
    }

    static int32_t stateIndex(const char* name)
    {
        // Resistances are set by position in the state table, so the name has to be turned into an
        // index first.
        return database().states().indexOfRecord(&stateNamed(name));
    }
};

TEST_F(ActionResultTest, TheDamageFormula)
{
    struct Case {
        const char* what;
        int32_t weapon, attack, multiplier, constance;
        float pierce;
        bool heat, support;
        int32_t heatValue, protector;
        int32_t amount;
    };
    // The status named by the power is Attack. Bare hands: w = (1 + 3) / 4 = 1,
    // F = 45 + 10 + 0.1. A sword: w = (12 + 3 x 12) / 4 = 12, F = 50 + 10 +
    // 1.2; X = F x multiplier / 10 x 50 / (element + 50) - protector^2 / 60,
    // times w / 2.
    const Case cases[] = {
        {"bare hands", 1, 45, 10, 0, 0.0f, false, false, 0, 0, 27},
        {"a sword at 15", 12, 50, 15, 0, 0.0f, false, false, 0, 0, 550},
        {"against heat 30", 12, 50, 15, 0, 0.0f, true, false, 30, 0, 344},
        {"an unflagged element counts nothing", 12, 50, 15, 0, 0.0f, false, false, 30, 0, 550},
        {"against protector 30", 12, 50, 15, 0, 0.0f, false, false, 0, 30, 460},
        {"piercing 30 of it", 12, 50, 15, 0, 0.3f, false, false, 0, 30, 487},
        {"a constance on top", 1, 45, 10, 20, 0.0f, false, false, 0, 0, 47},
        {"a constance alone", 1, 45, 0, 20, 0.0f, false, false, 0, 0, 20},
        {"a negative X adds nothing", 1, 45, 10, 0, 0.0f, false, false, 0, 100, 0},
        {"a heal ignores element and protector", 12, 50, 15, 0, 0.0f, true, true, 30, 30, 550},
    };
    // Traced: bare hands give F = 55.1, times 1 / 2 = 27.55, so 27, as fractions are dropped. The
    // sword gives 61.2 x 1.5 = 91.8, times 6 = 550.8. Heat 30 scales 91.8 by 50 / 80 to 57.375,
    // giving 344. Protector 30 takes off 900 / 60 = 15, giving 460; piercing 0.3 of that leaves
    // 10.5 to take off, giving 487.
    for (const Case& c : cases) {
        Fighters f = fighters(c.weapon, c.attack);
        Database::Ability ability;
        ability.type = c.support ? Database::Ability::kSupportType : Database::Ability::kAttackType;
        ability.power.statusIndex = 2;
        ability.power.statusPercent = c.multiplier;
        // The constance is added after the weapon factor: 27.55 + 20 = 47.55, so 47. A negative X
        // is held at 0 before that.
        ability.power.constance = c.constance;
        ability.power.pierce = c.pierce;
        // No random spread, so that exact amounts can be compared.
        ability.power.random = 0.0f;
        Database::Attack attack;
        // The attack's flag decides whether the target's heat value is used at all; the target's
        // value is set either way.
        attack.elements.heat = c.heat ? 1 : 0;
        f.target.defense.elements.heat = c.heatValue;
        f.target.battleValues.Protector = c.protector;
        const ActionResult result(f.target, f.actor, ability, attack);
        EXPECT_EQ(result.amount, c.amount) << c.what;
        EXPECT_EQ(result.kind, c.support ? ActionResult::kHeal : ActionResult::kDamage) << c.what;
        EXPECT_EQ(result.outcome, ActionResult::kLanded) << c.what;
    }
}

TEST_F(ActionResultTest, TheLaterStepsOnOneResult)
{
    struct Case {
        const char* what;
        float rate, stamina;
        int32_t targetHp, soundFactor;
        const char* guard;
        bool closeFromTheRear;
        int32_t amount, kind;
    };
    // A constance of 100 unless the rate alone makes the amount.
    const Case cases[] = {
        {"plain", 0.0f, 0.0f, 100, 0, nullptr, false, 100, ActionResult::kDamage},
        {"a factor of 50", 0.0f, 0.0f, 100, 50, nullptr, false, 50, ActionResult::kDamage},
        {"a factor of 100 is a miss", 0.0f, 0.0f, 100, 100, nullptr, false, 0, ActionResult::kMiss},
        {"guarded", 0.0f, 0.0f, 100, 0, "守り", false, 50, ActionResult::kDamage},
        {"untouchable", 0.0f, 0.0f, 100, 0, "無敵", false, 0, ActionResult::kDamage},
        {"close range from the rear", 0.0f, 0.0f, 100, 0, nullptr, true, 50, ActionResult::kDamage},
        {"stamina 50 at half HP", 0.0f, 0.5f, 100, 0, nullptr, false, 75, ActionResult::kDamage},
        {"a rate against a large HP stops at 999", 0.25f, 0.0f, 10000, 0, nullptr, false, 999,
         ActionResult::kDamage},
        {"a rate against a tiny HP gives at least 1", 0.25f, 0.0f, 2, 0, nullptr, false, 1, ActionResult::kDamage},
    };
    for (const Case& c : cases) {
        // Drops the guards, HP changes and extra party units of the previous case, which would
        // otherwise count in this one. It has to come before fighters(), whose references it would
        // invalidate.
        battle->units.clear();
        Fighters f = fighters(1, 45);
        // Two party units at x = 1 put the actor at x = 2 in the rear, and with a range of 1 the
        // amount is halved.
        if (c.closeFromTheRear) {
            f.actor.x = 2;
            f.actor.y = 2;
            partyUnit(1, 1);
            partyUnit(1, 3);
        }
        Database::Ability ability;
        ability.range = 1;
        // A rate works on the target's HP: 0.25 x 10000 = 2500 is held at 999, and 0.25 x 2 = 0.5
        // is raised to 1. A constance of 100 on top would hide that lower limit.
        ability.power.constance = c.rate != 0.0f ? 0 : 100;
        ability.power.rate = c.rate;
        // At stamina 0.5 half of the amount follows the actor's HP: 50 + 50 x 0.5 = 75 at half HP.
        ability.power.stamina = c.stamina;
        ability.power.random = 0.0f;
        Database::Attack attack;
        attack.factors.sound = 1;
        // The value is a percentage taken off, and it counts because the attack carries the sound
        // factor. At 100 the kind turns into a miss, unlike 無敵, which leaves a damage result of 0.
        f.target.defense.factors.sound = c.soundFactor;
        f.target.hp = c.targetHp;
        if (c.stamina != 0.0f) {
            f.actor.hp = f.actor.member->status.HP / 2;
        }
        if (c.guard) {
            f.target.states.apply(stateNamed(c.guard), 1);
        }
        const ActionResult result(f.target, f.actor, ability, attack);
        EXPECT_EQ(result.amount, c.amount) << c.what;
        EXPECT_EQ(result.kind, c.kind) << c.what;
        // Even the miss by a factor of 100 counts as landed; a miss on the hit roll instead leaves
        // the outcome unsettled.
        EXPECT_EQ(result.outcome, ActionResult::kLanded) << c.what;
    }
}

TEST_F(ActionResultTest, TheHitRollAndDarkness)
{
    struct Case {
        const char* what;
        int32_t accuracy;
        bool dark;
        // getInt(100) gives 0 to 99. A roll equal to the limit still hits, so accuracy 0 succeeds
        // at roll 0, and darkness lets rolls up to 75 through.
        int32_t hitRoll, darkRoll;
        bool hits;
    };
    const Case cases[] = {
        {"accuracy 99 at the highest roll", 99, false, 99, 0, true},
        {"accuracy 0 at roll 0", 0, false, 0, 0, true},
        {"accuracy 0 at roll 1", 0, false, 1, 0, false},
        {"dark at 75", 100, true, 50, 75, true},
        {"dark at 76", 100, true, 50, 76, false},
    };
    for (const Case& c : cases) {
        Fighters f = fighters(1, 45);
        if (c.dark) {
            f.actor.states.apply(stateNamed("目眩まし"), 1);
        }
        Database::Ability ability;
        ability.accuracy = c.accuracy;
        ability.power.constance = 10;
        ability.power.random = 0.0f;
        Database::Attack attack;
        reseedSoThat([&](Tarvik::Random& mirror) {
            // The second draw is made only for a dark actor, after the hit roll. Reseeding comes
            // right before the constructor, because a draw in between would shift the sequence.
            return mirror.getInt(100) == c.hitRoll && (!c.dark || mirror.getInt(100) == c.darkRoll);
        });
        const ActionResult result(f.target, f.actor, ability, attack);
        EXPECT_EQ(result.kind, c.hits ? ActionResult::kDamage : ActionResult::kMiss) << c.what;
        // A miss is settled before any amount.
        EXPECT_EQ(result.outcome, c.hits ? ActionResult::kLanded : ActionResult::kUnsettled) << c.what;
        EXPECT_EQ(result.amount, c.hits ? 10 : 0) << c.what;
    }
}

// 毒牙 adds 毒 at 60 and 痺れ at 101, then a state of no name.
TEST_F(ActionResultTest, StatesLandByTheirChanceAndTheResistanceOverCharisma)
{
    struct Case {
        const char* what;
        // The first addition's roll and the landing draw (n = 10: p = 0.5).
        int32_t roll;
        float landing;
        bool immuneToPoison;
        std::vector<const char*> landed;
    };
    const Case cases[] = {
        {"below the chance and p", 10, 0.4f, false, {"毒", "痺れ"}},
        {"below the chance, not p", 10, 0.6f, false, {"痺れ"}},
        {"at the chance", 60, 0.0f, false, {"痺れ"}},
        {"immune", 10, 0.0f, true, {"痺れ"}},
    };
    for (const Case& c : cases) {
        Fighters f = fighters(1, 45);
        // Resist 30 over charisma 20 gives n = 10, so p = 10 / (10 + 10) = 0.5.
        f.actor.battleValues.Charisma = 20;
        f.target.battleValues.Resist = 30;
        f.target.defense.resists.set(stateIndex("毒"), c.immuneToPoison);
        reseedSoThat([&](Tarvik::Random& mirror) {
            // The hit roll, then each addition's roll and, for 毒, the draw.
            if (mirror.getInt(100) > 99 || mirror.getInt(100) != c.roll) {
                return false;
            }
            // A failed roll or an immunity ends 毒 before its landing draw, so the mirror must not
            // draw one either, or 痺れ's roll would be read from the wrong place.
            if (c.roll < 60 && !c.immuneToPoison) {
                const float draw = mirror.getFloat(1.0f);
                // Only the side of 0.5 matters, so a draw on the same side as the case's value is
                // accepted.
                if ((draw < 0.5f) != (c.landing < 0.5f)) {
                    return false;
                }
            }
            // Passes for any roll, as 痺れ has a chance of 101; it also needs no landing draw.
            return mirror.getInt(100) < 100;
        });
        const Database::Ability& fangs = ability("毒牙");
        const ActionResult result(f.target, f.actor, fangs, fangs.attack);
        std::vector<const char*> landed;
        for (const StateChange& change : result.stateChanges) {
            landed.push_back(change.state->name.text());
        }
        // Stops the test on a mismatch, since the loop below indexes both lists by the length of
        // one.
        ASSERT_EQ(landed.size(), c.landed.size()) << c.what;
        for (size_t i = 0; i < landed.size(); ++i) {
            EXPECT_STREQ(landed[i], c.landed[i]) << c.what;
        }
    }

    // With the resistance no higher than the charisma p is 1.
    Fighters f = fighters(1, 45);
    f.actor.battleValues.Charisma = 40;
    f.target.battleValues.Resist = 30;
    reseedSoThat([&](Tarvik::Random& mirror) {
        // A draw above 0.99 would miss at nearly any p below 1, so both states landing shows that
        // p has reached 1.
        return mirror.getInt(100) <= 99 && mirror.getInt(100) < 60 && mirror.getFloat(1.0f) > 0.99f;
    });
    const ActionResult sure(f.target, f.actor, ability("毒牙"), ability("毒牙").attack);
    EXPECT_EQ(sure.stateChanges.size(), 2u);
}

// A damaging addition of accuracy 100 or less lands when a draw falls below
// p = 10 / (n + 10), n the resistance over the charisma: pinned by draws
// just either side of p.
TEST_F(ActionResultTest, AStateLandsByADrawJustBelowItsChance)
{
    struct Case {
        int32_t resist, charisma;
        float p;
        bool below;
    };
    // The pairs give n = 10 and n = 30, so p = 10 / 20 = 0.5 and 10 / 40 = 0.25.
    const Case cases[] = {{30, 20, 0.5f, true}, {30, 20, 0.5f, false}, {50, 20, 0.25f, true}, {50, 20, 0.25f, false}};
    const Database::Ability& fangs = ability("毒牙");
    for (const Case& c : cases) {
        Fighters f = fighters(1, 45);
        f.actor.battleValues.Charisma = c.charisma;
        f.target.battleValues.Resist = c.resist;
        reseedSoThat([&](Tarvik::Random& mirror) {
            // The hit roll, 毒's roll below its 60, then the landing draw.
            mirror.getInt(100);
            if (mirror.getInt(100) >= 60) {
                return false;
            }
            const float draw = mirror.getFloat(1.0f);
            // The draw is kept within 0.01 of p. One exactly equal to p belongs to the upper side
            // and does not land.
            return c.below ? draw < c.p && draw >= c.p - 0.01f : draw >= c.p && draw < c.p + 0.01f;
        });
        const ActionResult result(f.target, f.actor, fangs, fangs.attack);
        bool poisoned = false;
        for (const StateChange& change : result.stateChanges) {
            // Looks for 毒 alone, because 痺れ lands in each of these cases and would hide the
            // difference.
            poisoned = poisoned || change.state == &stateNamed("毒");
        }
        EXPECT_EQ(poisoned, c.below) << "p " << c.p << (c.below ? ", a draw below" : ", a draw above");
    }
}

TEST_F(ActionResultTest, ADownTargetLosesEnergyInsteadAndTakesNoState)
{
    Fighters f = fighters(1, 45);
    Unit& down = partyUnit(1, 1);
    down.hp = 0;
    // Status EP 20 over status HP 100 times 3.
    ASSERT_EQ(down.status.EP, 20);
    ASSERT_EQ(down.status.HP, 100);
    // The enemy strikes here, since the unit that is down belongs to the party.
    const ActionResult blow(down, f.target, ability("毒牙"), ability("毒牙").attack);
    EXPECT_EQ(blow.outcome, ActionResult::kLandedOnDown);
    EXPECT_TRUE(blow.stateChanges.empty());
    EXPECT_EQ(blow.hpAmount(), 0);
    EXPECT_EQ(blow.epAmount(), 1);
    // This constructor takes kind and amount as given. The energy lost is 100 x 20 / (100 x 3) =
    // 6.67, so 6.
    const ActionResult hard(down, ActionResult::kDamage, 100);
    EXPECT_EQ(hard.epAmount(), 6);
    const ActionResult none(down, ActionResult::kDamage, 0);
    EXPECT_EQ(none.epAmount(), 0);
    // The loss is worked out when asked for, from the target's present status: the result built
    // earlier now answers 1, and a status HP of 0 must not end up as a divisor.
    down.status.HP = 0;
    EXPECT_EQ(hard.epAmount(), 1);

    // A heal raises a down unit, but nothing lands on it with that action.
    const ActionResult heal(down, f.actor, ability("癒し"), ability("癒し").attack);
    EXPECT_EQ(heal.outcome, ActionResult::kLanded);
    EXPECT_EQ(heal.hpAmount(), 30);
    EXPECT_TRUE(heal.stateChanges.empty());
}

TEST_F(ActionResultTest, ReducingAResultAndAParryOfAHundred)
{
    Fighters f = fighters(1, 45);
    ActionResult result(f.target, f.actor, ability("毒牙"), ability("毒牙").attack);
    // Needs no reseeding: the chance of 101 makes 痺れ land whatever its roll.
    ASSERT_FALSE(result.stateChanges.empty());
    // Set by hand so that the rounding shows: half of 15 is 7.5, and 7 remains.
    result.amount = 15;
    result.reduce(50);
    EXPECT_EQ(result.amount, 7);
    EXPECT_EQ(result.kind, ActionResult::kDamage);
    // A full reduction does more than bring the amount to 0: it turns the result into a miss and
    // drops its states, so a later apply() inflicts none.
    result.reduce(100);
    EXPECT_EQ(result.kind, ActionResult::kMiss);
    EXPECT_EQ(result.amount, 0);
    EXPECT_TRUE(result.stateChanges.empty());
}

TEST_F(ActionResultTest, ApplyingWritesHpEnergyLossesAndStatesAndShowingQueuesTheirMessages)
{
    Fighters f = fighters(1, 45);
    Unit& friendUnit = partyUnit(1, 1);
    Unit& down = partyUnit(1, 2);
    down.hp = 0;
    // Read before anything is applied, as the later checks compare against these starting values.
    const int32_t ep = down.member->ep();
    const int32_t targetHp = f.target.hp;

    ActionResult blow(friendUnit, ActionResult::kDamage, 30);
    blow.stateChanges.push_back({&stateNamed("毒"), 2});
    ActionResult onDown(down, ActionResult::kDamage, 100);
    // A heal is not clamped until the battle refreshes its units.
    ActionResult heal(f.target, ActionResult::kHeal, 500);
    ActionResult miss(f.target, ActionResult::kMiss, 0);
    // The miss carries a state on purpose: apply() must ignore it, which the level of 0 on the
    // target confirms below.
    miss.stateChanges.push_back({&stateNamed("毒"), 1});
    for (ActionResult* result : {&blow, &onDown, &heal, &miss}) {
        result->apply();
        result->show();
    }
    EXPECT_EQ(friendUnit.hp, 70);
    EXPECT_EQ(friendUnit.states.level101(), 2);
    EXPECT_EQ(down.member->ep(), ep - 6);
    EXPECT_EQ(f.target.hp, targetHp + 500);
    EXPECT_EQ(f.target.states.level101(), 0);
    // The cost gathers the party's losses, 30 HP from the standing unit and 6 EP from the one that
    // is down; the enemy's heal adds nothing.
    EXPECT_EQ(battle->cost.hp, 30);
    EXPECT_EQ(battle->cost.ep, 6);

    // Lists the queued messages in order as amount and colour. Any other kind of message becomes
    // {0, 0}, so an unexpected state mark would show up as an extra entry.
    auto shown = [](const Unit& unit) {
        std::vector<std::pair<int32_t, uint32_t>> out;
        for (List<Unit::ResultMessage>::Iterator i(unit.messages); !i.atEnd(); i.next()) {
            if (auto* number = dynamic_cast<Unit::DamageMessage*>(i.current())) {
                out.emplace_back(number->amount, number->color);
            } else {
                out.emplace_back(0, 0);
            }
        }
        return out;
    };
    using Shown = std::vector<std::pair<int32_t, uint32_t>>;
    // Poison shows no mark of its own.
    EXPECT_EQ(shown(friendUnit), (Shown{{30, 0xffffffffu}}));
    // The number shown is the 6 EP lost and not the 100 of damage, in a colour of its own.
    EXPECT_EQ(shown(down), (Shown{{6, 0xffff0000u}}));
    // Both results hit the same unit, so its queue keeps their order: the heal of 500 first, then
    // the miss, which is queued as an amount of -1.
    EXPECT_EQ(shown(f.target), (Shown{{500, 0xff80ff80u}, {-1, 0xffffffffu}}));
}

} // namespace
