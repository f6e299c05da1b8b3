#include "BattleFixture.h"

#include "picture/instance/Instance.h"
#include "picture/model/Model.h"

namespace {

class UnitTest : public BattleTest {
protected:
    static const char* motionOf(const Unit& unit)
    {
        return unit.instance->model() ? unit.instance->model()->name.text() : "";
    }
};

TEST_F(UnitTest, ANewUnitStartsFullAndResetWaitsForTheClamp)
{
    Unit& unit = partyUnit(0, 0);
    EXPECT_EQ(unit.side, 0);
    EXPECT_EQ(unit.hp, 100);
    EXPECT_EQ(unit.sp, 31);
    ASSERT_NE(unit.instance, nullptr);
    unit.reset();
    EXPECT_EQ(unit.hp, 16777215);
    unit.clampPoints();
    EXPECT_EQ(unit.hp, 100);
    unit.hp = -5;
    unit.clampPoints();
    EXPECT_EQ(unit.hp, 0);
    EXPECT_EQ(enemyUnit(0, 0).side, 1);

    // A unit without a battle shows values only: no instance, no cell.
    Unit alone(&shellMember("剣士アルト"), nullptr);
    EXPECT_EQ(alone.instance, nullptr);
    alone.placeAt(1, 1);
    EXPECT_EQ(alone.x, -1);
    EXPECT_EQ(alone.y, -1);
}

TEST_F(UnitTest, RecomputeFromMemberEquipmentStatesModifiersAndFormation)
{
    struct Case {
        const char* what;
        bool weapon, armour, cursed, withBattle;
        int32_t strengthModifier;
        // Two units stand beside it in the rear row when set.
        bool flanked;
        int32_t strength, agility, weaponValue, protector, heat, resist;
    };
    // The swordsman at level 0: 腕力 45, 敏捷 10, 体力 20, 知力 8, 精神 12;
    // his own defense 熱 10; heat gains (3 x 精神 + 知力) / 4.
    const Case cases[] = {
        {"bare", false, false, false, true, 0, false, 45, 10, 1, 0, 10 + 11, 16},
        {"sword and armour", true, true, false, true, 0, false, 50, 10, 12, 1 + 4 + 2, 20 + 11, 16},
        {"cursed", false, false, true, true, 0, false, 22, 5, 1, 0, 10 + 5, 8},
        {"a modifier after the curse", false, false, true, true, 10, false, 32, 5, 1, 0, 10 + 5, 8},
        {"a negative strength stops at 0", false, false, false, true, -60, false, -15, 10, 1, 0, 10 + 11,
         16},
        // Three in the rear row: agility bonus 1 for the party only.
        {"in a row of three", false, false, false, true, 0, true, 45, 11, 1, 0, 10 + 11, 16},
        {"in a row of three, no battle", false, false, false, false, 0, true, 45, 10, 1, 0, 10 + 11, 16},
    };
    for (const Case& c : cases) {
        Member& member = shellMember("剣士アルト");
        member.equipment[0] = c.weapon ? tool("木の剣") : nullptr;
        member.equipment[3] = c.armour ? tool("兜") : nullptr;
        member.equipment[4] = c.armour ? tool("靴") : nullptr;
        Unit* unit = new Unit(&member, c.withBattle ? battle.get() : nullptr);
        battle->units.add(unit);
        unit->x = 2;
        unit->y = 2;
        if (c.flanked) {
            partyUnit(2, 1);
            partyUnit(2, 3);
        }
        unit->weaponSlot = 0;
        if (c.cursed) {
            unit->states.apply(stateNamed("衰弱"), 1);
        }
        unit->modifiers.strength = c.strengthModifier;
        unit->recompute();
        EXPECT_EQ(unit->status.strength, c.strength) << c.what;
        EXPECT_EQ(unit->status.agility, c.agility) << c.what;
        EXPECT_EQ(unit->battleValues.Attack, std::max(c.strength, 0)) << c.what;
        EXPECT_EQ(unit->battleValues.Weapon, c.weaponValue) << c.what;
        EXPECT_EQ(unit->battleValues.Protector, c.protector) << c.what;
        EXPECT_EQ(unit->battleValues.Resist, c.resist) << c.what;
        EXPECT_EQ(unit->defense.elements.heat, c.heat) << c.what;
        battle->units.clear();
    }
}

TEST_F(UnitTest, RecomputeGathersPassivesAndTheChargedAbilitysDefense)
{
    Member& member = shellMember("剣士アルト");
    member.equipment[4] = tool("靴");
    member.equipment[3] = tool("兜");
    Unit& unit = *new Unit(&member, battle.get());
    battle->units.add(&unit);
    ReservedAction* action = unit.reserved.addNew();
    action->ability = &ability("構え");
    unit.recompute();
    EXPECT_EQ(unit.passives.levelOf("自動回復"), 30);
    EXPECT_EQ(unit.autoLists.size(), 2u);
    // 10 own, 10 the helmet, 7 the stance, 11 from the status.
    EXPECT_EQ(unit.defense.elements.heat, 38);
    // The helmet's HP raises the effective maximum, not the limit of hp.
    EXPECT_EQ(unit.status.HP, 120);
    unit.hp = 500;
    unit.clampPoints();
    EXPECT_EQ(unit.hp, 100);
}

TEST_F(UnitTest, PlacementTakesTheNearestFreeCellInRingOrder)
{
    Unit& unit = enemyUnit(-1, -1);
    unit.placeAt(5, -3);
    EXPECT_EQ(unit.x, 2);
    EXPECT_EQ(unit.y, 0);

    // (1, 2) taken: then (2, 2), (1, 3), (0, 2), (1, 1) in turn.
    unit.x = 1;
    unit.y = 2;
    const std::pair<int32_t, int32_t> order[] = {{2, 2}, {1, 3}, {0, 2}, {1, 1}, {2, 3}};
    for (const auto& [x, y] : order) {
        Unit& next = enemyUnit(-1, -1);
        next.placeAt(1, 2);
        EXPECT_EQ(next.x, x);
        EXPECT_EQ(next.y, y);
    }
    // A party unit on the cell does not take it from an enemy.
    EXPECT_EQ(partyUnit(0, 0).side, 0);
    Unit& beside = enemyUnit(-1, -1);
    beside.placeAt(0, 0);
    EXPECT_EQ(beside.x, 0);
    EXPECT_EQ(beside.y, 0);
}

TEST_F(UnitTest, PlacementFromACornerReachesTheFarthestCellAndAFullSideShares)
{
    // Everything but the opposite corner is taken, down units included.
    for (int32_t x = 0; x < 3; ++x) {
        for (int32_t y = 0; y < 5; ++y) {
            if (x != 2 || y != 4) {
                enemyUnit(x, y).hp = x == 1 ? 0 : 100;
            }
        }
    }
    Unit& last = enemyUnit(-1, -1);
    last.placeAt(0, 0);
    EXPECT_EQ(last.x, 2);
    EXPECT_EQ(last.y, 4);
    Unit& extra = enemyUnit(-1, -1);
    extra.placeAt(1, 9);
    EXPECT_EQ(extra.x, 1);
    EXPECT_EQ(extra.y, 4);
}

TEST_F(UnitTest, PoseStandsOnTheCellInItsIdleMotion)
{
    Unit& unit = partyUnit(0, 1);
    unit.pose();
    const Tarvik::Math::Vector3 bottom = unit.bottomPoint();
    EXPECT_FLOAT_EQ(bottom.x, 64.0f);
    EXPECT_FLOAT_EQ(bottom.y, -32.0f);
    EXPECT_NEAR(bottom.z, 0.0f, 1e-3f);
    // Size 256: the top point stands 256 above the bottom.
    EXPECT_NEAR(unit.topPoint().z, 256.0f, 1e-3f);
    EXPECT_STREQ(motionOf(unit), "stand");

    struct Case {
        const char* what;
        int32_t hp;
        bool paralysed, reserved;
        int32_t recoil;
        const char* motion;
    };
    const Case cases[] = {
        {"down", 0, true, true, 0, "down"},
        {"paralysed", 100, true, true, 0, "pinch"},
        {"charging", 100, false, true, 1, "scramble"},
        {"recoil", 100, false, false, 1, "pinch"},
        {"in a pinch", 24, false, false, 0, "pinch"},
        {"at a quarter", 25, false, false, 0, "stand"},
    };
    for (const Case& c : cases) {
        unit.reset();
        unit.hp = c.hp;
        if (c.paralysed) {
            unit.states.apply(stateNamed("痺れ"), 1);
        }
        if (c.reserved) {
            unit.reserved.addNew()->ability = &ability("斬り");
        }
        unit.recoilTurns = c.recoil;
        unit.pose();
        EXPECT_STREQ(motionOf(unit), c.motion) << c.what;
    }
}

TEST_F(UnitTest, QueriesOfLifeNameImmunityAndTheRear)
{
    Unit& front = partyUnit(0, 1);
    partyUnit(0, 3);
    Unit& rear = partyUnit(1, 2, "術師マリカ");
    rear.nickName.assign("影");
    EXPECT_TRUE(rear.isRear());
    EXPECT_FALSE(front.isRear());
    EXPECT_EQ(battle->findUnit("マリカ"), &rear);
    EXPECT_EQ(battle->findUnit("影"), &rear);
    EXPECT_EQ(battle->findUnit("アルト"), &front);
    EXPECT_EQ(battle->findUnit("鼠"), nullptr);

    const Database::State& poison = stateNamed("毒");
    EXPECT_FALSE(front.isImmune(poison));
    front.defense.resists.set(database().states().indexOfRecord(&poison), true);
    EXPECT_TRUE(front.isImmune(poison));
    EXPECT_TRUE(rear.canAct());
    rear.hp = 0;
    EXPECT_TRUE(rear.isImmune(stateNamed("痺れ")));
    EXPECT_FALSE(rear.canAct());

    // A dead unit shelters nothing.
    partyUnit(0, 2).hp = 0;
    EXPECT_FALSE(partyUnit(1, 0).isRear());
    EXPECT_EQ(front.weaponInSlot(3), nullptr);
}

TEST_F(UnitTest, AnotherUnitsStateThreeHundredTwoHoldsTheOthersStill)
{
    Unit& holder = partyUnit(0, 0);
    Unit& other = enemyUnit(0, 0);
    holder.states.apply(stateNamed("極意"), 1);
    EXPECT_TRUE(battle->anyUnitWithState302());
    EXPECT_TRUE(holder.canAct());
    EXPECT_FALSE(other.canAct());
    other.recoilTurns = 1;
    holder.recoilTurns = 1;
    EXPECT_FALSE(holder.canAct());
    holder.reserved.addNew()->ability = &ability("斬り");
    EXPECT_TRUE(holder.canAct());
}

// Effects that fill the pool never take over a unit's model: an enemy made
// into the last free slot keeps it while more effects come, and going, it
// releases its own instance alone.
TEST_F(UnitTest, AFullPoolLeavesTheUnitsInstancesAlone)
{
    Picture::InstancePool& pool = battle->pool;
    while (pool.instance(pool.count() - 2).isAlive() == false) {
        pool.create(nullptr, 0);
    }
    Unit& unit = enemyUnit(0, 0);
    ASSERT_TRUE(pool.isFull());
    Picture::Instance* own = unit.instance;
    const int32_t serial = own->serial();
    Picture::Instance* effect = pool.create(nullptr, 0);
    EXPECT_NE(effect, own);
    EXPECT_EQ(own->serial(), serial);
    battle->units.remove(&unit);
    EXPECT_FALSE(own->isAlive());
    EXPECT_TRUE(effect->isAlive());
}

TEST_F(UnitTest, AFallenUnitRevivesOnceWithStateTwoHundredFour)
{
    Unit& unit = partyUnit(0, 0);
    unit.states.apply(stateNamed("再起"), 1);
    unit.states.apply(stateNamed("毒"), 1);
    unit.chargeTurns = 2;
    unit.reserved.addNew()->ability = &ability("斬り");
    unit.modifiers.strength = 5;
    unit.hp = -20;
    unit.onDefeated();
    EXPECT_EQ(unit.hp, 100);
    EXPECT_EQ(BattleDoubles::revivals(), std::vector<const Unit*>({&unit}));
    ASSERT_EQ(unit.messages.count(), 1);
    const auto* shown = dynamic_cast<const Unit::DamageMessage*>(unit.messages.first());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->amount, 100);
    EXPECT_EQ(shown->color, 0xff80ff80u);
    // Everything else of the fall happens all the same.
    EXPECT_EQ(unit.states.level(204, -1), 0);
    EXPECT_EQ(unit.states.level101(), 0);
    EXPECT_EQ(unit.chargeTurns, 0);
    EXPECT_EQ(unit.reserved.count(), 0);
    EXPECT_EQ(unit.modifiers.strength, 0);

    unit.hp = 0;
    unit.onDefeated();
    EXPECT_EQ(unit.hp, 0);
    EXPECT_EQ(BattleDoubles::revivals().size(), 1u);
    EXPECT_FALSE(battle->turnEndRequested);
}

// Each fall uses one level of revival, and the fall clears every other
// state: a level-2 revival brings the unit back twice. An enemy that comes
// back does not also change into its metamorphosis.
TEST_F(UnitTest, ALevelTwoRevivalBringsTheUnitBackFromTwoFalls)
{
    for (const char* type : {"", "蛹"}) {
        SCOPED_TRACE(type);
        Unit& unit = *type ? enemyUnit(1, 1, type) : partyUnit(0, 0);
        unit.states.apply(stateNamed("再起"), 2);
        for (int32_t fall = 1; fall <= 2; ++fall) {
            unit.states.apply(stateNamed("毒"), 1);
            unit.hp = 0;
            unit.onDefeated();
            EXPECT_EQ(unit.hp, unit.member->status.HP) << fall;
            EXPECT_EQ(unit.states.level(204, -1), 2 - fall) << fall;
            EXPECT_EQ(unit.states.level101(), 0) << fall;
            if (*type) {
                EXPECT_EQ(unit.member->enemyType(), &enemy(type)) << fall;
                EXPECT_FALSE(battle->turnEndRequested) << fall;
            }
        }
        EXPECT_EQ(BattleDoubles::revivals(), std::vector<const Unit*>({&unit, &unit}));
        BattleDoubles::revivals().clear();
        if (!*type) {
            unit.hp = 0;
            unit.onDefeated();
            EXPECT_EQ(unit.hp, 0) << "no level left";
        }
    }
}

TEST_F(UnitTest, AFallenEnemyWithAMetamorphosisBecomesTheNewType)
{
    Unit& unit = enemyUnit(1, 1, "蛹");
    unit.hp = 0;
    unit.onDefeated();
    EXPECT_EQ(unit.member->enemyType(), &enemy("蝶"));
    // Set up at the new game's encounter level, whole again, with a flash.
    EXPECT_EQ(unit.member->experience, state->encounterLevel());
    EXPECT_EQ(unit.hp, unit.member->status.HP);
    EXPECT_GT(unit.hp, 0);
    EXPECT_TRUE(battle->turnEndRequested);
    EXPECT_EQ(battle->flashFrames, 4);
    EXPECT_FLOAT_EQ(battle->flashColor.alpha(), 0.5f);
    EXPECT_STREQ(motionOf(unit), "appear");

    // An enemy without one stays down.
    Unit& plain = enemyUnit(1, 2);
    plain.hp = 0;
    plain.onDefeated();
    EXPECT_EQ(plain.hp, 0);
    EXPECT_EQ(plain.member->enemyType(), &enemy("鼠"));
}

// Fighters whose picture the list lacks: a character by its name, an enemy
// by the model it names, and a pupa that becomes one of them.
class UnitWithoutPictureTest : public UnitTest {
protected:
    void addDocuments() override
    {
        FakeDocuments::set("src/data/shell.txt", (std::string(kShells) + R"(
shell{ name 影; fullName 影法師;
	status{ status{ HP 600; SP 200; } } startingStatus{ status{ HP 40; SP 20; } } }
)").c_str());
        FakeDocuments::set("src/data/enemy.txt", (std::string(kEnemies) + R"(
enemy{ name 霧; model 霧の絵; level 1,100; status{ HP 100; } defense{ } }
enemy{ name 繭; model 蛹; level 1,100; status{ HP 100; } defense{ } metamorphose{ name 霧; expression 1; } }
)").c_str());
    }
};

// Fighting unseen, a fighter would leave the player nothing to aim at; the
// camp's status screen draws no unit, so a unit outside a battle still shows
// its values.
TEST_F(UnitWithoutPictureTest, AFighterWithoutItsPictureEndsTheProgramNamingIt)
{
    // The line is shown in UTF-8.
    const auto line = [](const char8_t* fighter) {
        return std::string("Unit : ") + reinterpret_cast<const char*>(fighter) +
               ", which src/picture/unit/list.txt lacks";
    };
    EXPECT_DEATH(partyUnit(0, 0, "影法師"), line(u8"the character \"影法師\" names the picture \"影\""));
    EXPECT_DEATH(enemyUnit(0, 0, "霧"), line(u8"the enemy \"霧\" names the picture \"霧の絵\""));
    Unit& pupa = enemyUnit(1, 1, "繭");
    pupa.hp = 0;
    EXPECT_DEATH(pupa.onDefeated(), line(u8"the enemy \"霧\" names the picture \"霧の絵\""));

    Unit alone(&shellMember("影法師"), nullptr);
    EXPECT_EQ(alone.hp, 40);
}

} // namespace
