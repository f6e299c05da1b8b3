/*
 * Builds battle actions against units placed on the fixture's battle and checks the whole path of
 * a turn: the battle picks the next ready unit, turns its reservation into an action, and the
 * action settles its aim, pays, gathers results, applies or shows them, and lets the fallen leave.
 * The tests share the fixture's battle, whose unit list fixes the order of targets, draws and
 * ties. Where an outcome hangs on chance, the generator is reseeded first until a mirror of it
 * yields the wanted draws, so the code between the reseeding and the check must draw in exactly
 * the mirrored order.
 */
#include "BattleFixture.h"

#include "battle/BattleAction.h"
#include "battle/TargetMap.h"
#include "database/Ability.h"
#include "picture/instance/Instance.h"
#include "picture/model/Model.h"

namespace {

class BattleActionTest : public BattleTest {
protected:
    // Packs side, row and column into one number so that an action's aim and a unit's place
    // compare in one step: side 1, row 1, column 2 gives 112. The digits can't run into each
    // other, as columns stay below 10.
    static int32_t cellOf(const BattleAction& action) { return action.side * 100 + action.x * 10 + action.y; }
    static int32_t cellOf(const Unit& unit) { return unit.side * 100 + unit.x * 10 + unit.y; }
};

TEST_F(BattleActionTest, TheAreaGivesAResultToEveryUnitOnItDownOnesIncluded)
{
    Unit& actor = partyUnit(0, 0);
    Unit& a = enemyUnit(0, 1);
    Unit& elsewhere = enemyUnit(0, 4);
    Unit& b = enemyUnit(2, 2);
    Unit& c = enemyUnit(1, 0);
    // Down but still listed, since nothing has called removeFallen yet; that is why the area still
    // finds this unit.
    b.hp = 0;
    // 列 aimed at column 1 covers columns 0 to 2.
    BattleAction action(actor, ability("薙ぎ"), -2, 1, 0, 1, "薙ぎ", false, false);
    ASSERT_FALSE(action.isDropped());
    // Targets follow the order in which the units joined the battle, not their cells: c stands a
    // row before b but comes last. The results run parallel, so index 1 below is b and index 2 is
    // c.
    EXPECT_EQ(action.targets, (std::vector<Unit*>{&a, &b, &c}));
    ASSERT_EQ(action.results.count(), 3);
    EXPECT_EQ(action.results.get(1)->outcome, ActionResult::kLandedOnDown);
    EXPECT_EQ(action.resultFor(elsewhere), nullptr);
    EXPECT_EQ(action.resultFor(c), action.results.get(2));
    EXPECT_TRUE(action.anyLanded());
    // The action points at the aimed cell itself, side 1, row 0, column 1, whichever units the
    // area catches.
    Tarvik::Math::Vector3 point;
    cellToWorld(point, 1, 0, 1);
    EXPECT_EQ(action.targetPoint.x, point.x);
    EXPECT_EQ(action.targetPoint.y, point.y);
    EXPECT_STREQ(action.name.text(), "薙ぎ");

    // An area that holds nobody has no results but is no dropped action.
    BattleAction empty(actor, ability("空振り"), -2, 1, 0, 1, "空振り", false, false);
    EXPECT_FALSE(empty.isDropped());
    EXPECT_EQ(empty.results.count(), 0);
    EXPECT_FALSE(empty.anyLanded());
}

TEST_F(BattleActionTest, TheCellIsAimedAnewWhenItEmptiedLeftTheReachOrAnEnemyActs)
{
    Unit& actor = partyUnit(0, 0);
    Unit& front = enemyUnit(0, 2);
    Unit& behind = enemyUnit(1, 2);
    Unit& other = enemyUnit(2, 4);
    // An empty cell: the party takes the first living unit in reach.
    BattleAction emptied(actor, ability("殴り"), -2, 1, 2, 0, "", false, false);
    EXPECT_EQ(cellOf(emptied), cellOf(front));
    // A reserved close attack at a unit now sheltered is aimed anew; without
    // the reservation's re-aiming it keeps its cell.
    BattleAction sheltered(actor, ability("突き"), -2, 1, 1, 2, "", true, false);
    // Both enemies stand in column 2, so the one in row 0 shelters the one in row 1. The next
    // action differs only in the flag before the last, which asks for the new aim.
    EXPECT_EQ(cellOf(sheltered), cellOf(front));
    BattleAction kept(actor, ability("突き"), -2, 1, 1, 2, "", false, false);
    EXPECT_EQ(cellOf(kept), cellOf(behind));
    // An enemy always aims anew at its turn, by its lottery over the party.
    Unit& second = partyUnit(2, 4);
    BattleAction enemyTurn(other, ability("殴り"), -2, 0, 2, 4, "", true, false);
    // The lottery may pick either living party member, so both cells are accepted; a fixed
    // expectation would depend on the seed.
    EXPECT_TRUE(cellOf(enemyTurn) == cellOf(actor) || cellOf(enemyTurn) == cellOf(second));
}

TEST_F(BattleActionTest, AimingAnewAtNobodyDropsTheActionAndItsCost)
{
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    foe.hp = 0;
    // Takes the only enemy off the list, so aiming anew finds nobody. The action below is told to
    // pay, yet the SP must stay as it was.
    battle->removeFallen();
    const int32_t sp = actor.sp;
    BattleAction action(actor, ability("連弾"), -2, 1, 0, 0, "", true, true);
    EXPECT_TRUE(action.isDropped());
    EXPECT_EQ(action.results.count(), 0);
    EXPECT_EQ(actor.sp, sp);
}

TEST_F(BattleActionTest, MakingTheActionPaysItsCostAndTakesTheWeaponSlot)
{
    Member& member = shellMember("剣士アルト");
    // The index is the weapon slot that the paid action names as its third argument. The later
    // actions pass -2, which leaves the slot as it is.
    member.equipment[1] = tool("木の剣");
    Unit* actor = new Unit(&member, battle.get());
    battle->units.add(actor);
    actor->x = 0;
    actor->y = 0;
    enemyUnit(0, 0);
    const int32_t ep = member.ep();
    BattleAction paid(*actor, ability("連弾"), 1, 1, 0, 0, "", false, true);
    EXPECT_EQ(actor->weaponSlot, 1);
    // The sword's values came with the slot.
    EXPECT_EQ(actor->battleValues.Weapon, 12);
    // The ability costs 5 SP and 3 EP. The EP is taken from the member and also added to the
    // fight's running total.
    EXPECT_EQ(actor->sp, 31 - 5);
    EXPECT_EQ(member.ep(), ep - 3);
    EXPECT_EQ(battle->cost.ep, 3);
    BattleAction free(*actor, ability("連弾"), -2, 1, 0, 0, "", false, false);
    EXPECT_EQ(actor->weaponSlot, 1);
    EXPECT_EQ(actor->sp, 31 - 5);
    // The SP and the fight's energy total stop at the ends of the int range.
    actor->sp = INT32_MIN + 1;
    battle->cost.ep = INT32_MAX - 1;
    BattleAction atTheEnds(*actor, ability("連弾"), -2, 1, 0, 0, "", false, true);
    EXPECT_EQ(actor->sp, INT32_MIN);
    EXPECT_EQ(battle->cost.ep, INT32_MAX);
    actor->sp = 31 - 5;
}

TEST_F(BattleActionTest, ApplyingTheResultsDrainsRecoilsAndCountsTheFactorsUsed)
{
    Unit& actor = partyUnit(0, 0);
    Unit& a = enemyUnit(0, 0);
    const int32_t hp = a.hp;
    actor.hp = 50;
    // 吸血 recoils 痺れ always and 衰弱 never: at the rolls of the edges, 99
    // against 100 and 0 against 0 (after the hit roll).
    reseedSoThat([](Tarvik::Random& mirror) {
        return mirror.getInt(100) < 90 && mirror.getInt(100) == 99 && mirror.getInt(100) == 0;
    });
    BattleAction action(actor, ability("吸血"), -2, 1, 0, 0, "吸血", false, false);
    // Draining is a step of its own: it only queues a heal for the actor, here the full 10 of
    // damage. Hit points change in applyResults, which takes the enemy down by 10 and the actor
    // from 50 to 60.
    action.addDrain();
    ASSERT_EQ(action.selfStates.size(), 1u);
    EXPECT_EQ(action.selfStates[0].state, &stateNamed("痺れ"));
    ASSERT_EQ(action.selfResults.count(), 1);
    EXPECT_EQ(action.selfResults.first()->kind, ActionResult::kHeal);
    EXPECT_EQ(action.selfResults.first()->amount, 10);
    action.applyResults();
    EXPECT_EQ(a.hp, hp - 10);
    EXPECT_EQ(actor.hp, 60);
    EXPECT_TRUE(actor.states.has102());
    EXPECT_EQ(actor.recoilTurns, 2);
    EXPECT_EQ(actor.usedFactors.absorb, 1);
    // The factor is counted per application, not per action, so applying the same action twice
    // counts two.
    action.applyResults();
    EXPECT_EQ(actor.usedFactors.absorb, 2);

    // No drain without 吸収; no recoil under state 302.
    actor.states.clear();
    actor.recoilTurns = 0;
    actor.states.apply(stateNamed("極意"), 1);
    BattleAction plain(actor, ability("殴り"), -2, 1, 0, 0, "", false, false);
    plain.addDrain();
    EXPECT_EQ(plain.selfResults.count(), 0);
    BattleAction again(actor, ability("吸血"), -2, 1, 0, 0, "", false, false);
    again.applyResults();
    // The recoil's chance of 100 beats every roll from 0 to 99, so the roll can't be what keeps
    // this at 0 and no reseeding is needed.
    EXPECT_EQ(actor.recoilTurns, 0);
}

TEST_F(BattleActionTest, ShowingTheResultsQueuesNumbersAndMarksAndPlaysTheHits)
{
    Unit& actor = partyUnit(0, 0);
    Unit& a = enemyUnit(0, 0);
    BattleAction action(actor, ability("吸血"), -2, 1, 0, 0, "", false, false);
    // Placed after the action was built, so its only result is the miss added by hand.
    Unit& missed = enemyUnit(1, 0);
    action.results.add(new ActionResult(missed, ActionResult::kMiss, 0));
    action.addDrain();
    // Both start from the stand animation, so that finding it afterwards shows that neither a miss
    // nor a drain plays the hit.
    actor.playStand();
    missed.playStand();
    action.showResults();
    // The damage; the drain and the recoil's mark (痺れ shows none).
    EXPECT_EQ(a.messages.count(), 1);
    EXPECT_EQ(actor.messages.count(), 1);
    EXPECT_EQ(missed.messages.count(), 1);
    EXPECT_STREQ(a.instance->model()->name.text(), "damage");
    EXPECT_STREQ(missed.instance->model()->name.text(), "stand");
    EXPECT_STREQ(actor.instance->model()->name.text(), "stand");
}

TEST_F(BattleActionTest, TheFallenLeaveExceptThePartyAndThoseThatRise)
{
    Unit& hero = partyUnit(0, 0);
    Unit& first = enemyUnit(0, 0);
    Unit& second = enemyUnit(0, 1);
    Unit& riser = enemyUnit(0, 2);
    Unit& standing = enemyUnit(0, 3);
    riser.states.apply(stateNamed("再起"), 1);
    for (Unit* unit : {&hero, &first, &second, &riser}) {
        unit->hp = 0;
    }
    // Points below zero count as fallen just like exactly zero.
    second.hp = -20;
    battle->removeFallen();
    ASSERT_EQ(BattleDoubles::fallen().size(), 2u);
    EXPECT_EQ(BattleDoubles::fallen()[0].get(), &first);
    EXPECT_EQ(BattleDoubles::fallen()[1].get(), &second);
    EXPECT_EQ(BattleDoubles::eventStarts(), 2);
    // The down hero keeps his place, the riser is alive again, and those who stay keep their
    // order.
    ASSERT_EQ(battle->units.count(), 3);
    EXPECT_EQ(battle->units.get(0), &hero);
    EXPECT_EQ(battle->units.get(1), &riser);
    EXPECT_EQ(battle->units.get(2), &standing);
    EXPECT_TRUE(riser.isAlive());
    EXPECT_FALSE(hero.isAlive());
}

TEST_F(BattleActionTest, TheReadyUnitWithTheHighestTurnOrderValueActs)
{
    struct Unit_ {
        // Negative: nothing reserved.
        int32_t speed;
        const char* ability;
        // The range of the unit's random part r: (speed + 1)(1 - r^2) + 256.
        float low, high;
    };
    struct Case {
        const char* what;
        std::vector<Unit_> units;
        int32_t actor;
    };
    // The ranges of r decide each case whatever is drawn within them. Speed 90 at r 0.6 still
    // gives 91 * 0.64 + 256 = 314.2, above the 297 that speed 40 reaches at r 0. In the second
    // case speed 50 at r 0.9 gives at most 265.7, below the 293.3 that speed 40 keeps at r 0.3.
    // Where r runs from 0 to 1, the outcome must not depend on it.
    const Case cases[] = {
        {"the fastest", {{10, "殴り", 0.0f, 0.6f}, {90, "殴り", 0.0f, 0.6f}, {40, "殴り", 0.0f, 0.6f}}, 1},
        {"a high r slows the fast", {{50, "殴り", 0.9f, 1.0f}, {40, "殴り", 0.0f, 0.3f}}, 1},
        {"the ability's speed", {{10, "殴り", 0.0f, 1.0f}, {10, "溜め撃ち", 0.0f, 1.0f}}, 1},
        {"only the ready", {{-1, "", 0.0f, 1.0f}, {10, "殴り", 0.0f, 1.0f}}, 1},
        {"a tie at the floor keeps the earlier", {{50, "鈍足", 0.0f, 1.0f}, {50, "鈍足", 0.0f, 1.0f}}, 0},
        {"nobody ready", {{-1, "", 0.0f, 1.0f}}, -1},
    };
    for (const Case& c : cases) {
        battle->units.clear();
        std::vector<Unit*> units;
        for (size_t i = 0; i < c.units.size(); ++i) {
            // Every second column of the last row, so up to three units fit the columns 0 to 4.
            Unit& unit = partyUnit(2, static_cast<int32_t>(i) * 2);
            unit.member->status.agility = std::max(c.units[i].speed, 0);
            if (c.units[i].speed >= 0) {
                unit.reserve(0, ability(c.units[i].ability), 1, 0, 0);
                // Clears any charge the reservation set, so that the unit competes at once.
                unit.chargeTurns = 0;
            }
            units.push_back(&unit);
        }
        // One draw per ready unit, in unit order.
        reseedSoThat([&](Tarvik::Random& mirror) {
            for (const Unit_& u : c.units) {
                // Units without a reservation draw nothing. Drawing for them here would shift each
                // later r to the wrong unit.
                if (u.speed >= 0) {
                    const float r = mirror.getFloat(1.0f);
                    if (r < u.low || r > u.high) {
                        return false;
                    }
                }
            }
            return true;
        });
        Unit* actor = battle->nextActor();
        EXPECT_EQ(actor, c.actor < 0 ? nullptr : units[static_cast<size_t>(c.actor)]) << c.what;
    }
    battle->requestTurnEnd();
    EXPECT_EQ(battle->nextActor(), nullptr);
}

TEST_F(BattleActionTest, TheFirstReservationBecomesTheActionAndARepeatCompetesAgain)
{
    Unit& actor = partyUnit(0, 0);
    Unit& foe = enemyUnit(0, 0);
    actor.states.apply(stateNamed("連唱"), 1);
    // The state makes one reservation fill two entries, which takeAction then uses up one at a
    // time.
    ASSERT_EQ(actor.reserve(0, ability("連弾"), 1, 0, 0), 2);
    actor.chargeTurns = 0;
    const int32_t sp = actor.sp;
    // The caller owns the action that takeAction returns.
    std::unique_ptr<BattleAction> first(battle->takeAction(*battle->nextActor()));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ability, &ability("連弾"));
    EXPECT_STREQ(first->name.text(), "術「連弾」");
    EXPECT_EQ(actor.sp, sp - 5);
    EXPECT_EQ(actor.reserved.count(), 1);
    // With an entry left the unit is still ready, so it enters the choice again instead of being
    // done for the turn.
    EXPECT_EQ(battle->nextActor(), &actor);
    std::unique_ptr<BattleAction> second(battle->takeAction(actor));
    ASSERT_NE(second, nullptr);
    // Only the first entry pays.
    EXPECT_EQ(actor.sp, sp - 5);
    EXPECT_EQ(battle->nextActor(), nullptr);

    // A reservation whose target side has emptied is dropped.
    ASSERT_EQ(actor.reserve(0, ability("連弾"), 1, 0, 0), 2);
    actor.chargeTurns = 0;
    foe.hp = 0;
    battle->removeFallen();
    EXPECT_EQ(battle->takeAction(actor), nullptr);
    // The dropped reservation is used up all the same: of the two entries one is left, although no
    // action came of it.
    EXPECT_EQ(actor.reserved.count(), 1);
}

} // namespace
