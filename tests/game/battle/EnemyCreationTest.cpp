#include "BattleFixture.h"

#include "database/Race.h"
#include "database/RaceTable.h"

#include "Tarvik/Base/Random.h"

#include <string>

namespace {

// Races over enemies that differ by name only: 段0 .. 段11 spread their
// twelve members 0.1 apart; 三's three members lie 0.55 apart, and its ring
// brings the single-member races 甲 and 乙.
class EnemyCreationTest : public BattleTest {
protected:
    void addDocuments() override
    {
        std::string enemies = kEnemies;
        std::string twelve = "race{ name 十二;";
        for (int32_t i = 0; i < 12; ++i) {
            const std::string name = "段" + std::to_string(i);
            enemies += "enemy{ name " + name + "; model 鼠; level 1,100; status{ HP 100; } defense{ } }\n";
            twelve += " member " + name + ";";
        }
        for (const char* name : {"狼", "熊", "竜", "蜂", "蛇"}) {
            enemies += std::string("enemy{ name ") + name + "; model 鼠; level 1,100; status{ HP 100; } defense{ } }\n";
        }
        FakeDocuments::set("src/data/enemy.txt", enemies.c_str());
        const std::string races = "ring 十二,三,甲,乙;\n" + twelve +
                                  " }\n"
                                  "race{ name 三; member 狼; member 熊; member 竜; }\n"
                                  "race{ name 甲; member 蜂; }\n"
                                  "race{ name 乙; member 蛇; }\n";
        FakeDocuments::set("src/data/race.txt", races.c_str());
    }

    static const Database::Race& race(const char* name) { return *database().races().find(name); }

    // The game's generator and a reference one on the same seed, so that a
    // test can replay the draws in their documented order. The first
    // outputs of nearby seeds are alike, so both skip them.
    static Tarvik::Random reseed(int32_t seed)
    {
        GameRandom::destroy();
        GameRandom::createSeeded(seed);
        Tarvik::Random replay = Tarvik::Random::create(seed);
        for (int32_t i = 0; i < 8; ++i) {
            GameRandom::instance()->next();
            replay.getInt();
        }
        return replay;
    }

    void setLevelRatio(int32_t percent) { state->variables().integer("progress") = percent; }

    std::vector<const Unit*> enemies() const
    {
        std::vector<const Unit*> out;
        for (List<Unit>::Iterator i(battle->units); !i.atEnd(); i.next()) {
            if (i.current()->side == 1) {
                out.push_back(i.current());
            }
        }
        return out;
    }

    static const char* typeOf(const Unit* unit) { return unit->member->enemyType()->name.text(); }
};

TEST_F(EnemyCreationTest, AnEnemyStandsOnItsCellOrTheNearestFreeOneUntilFifteen)
{
    setLevelRatio(0);
    Unit* first = battle->createEnemy(enemy("鼠"), 1, 2, 2.0f);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->side, 1);
    EXPECT_EQ(first->x, 1);
    EXPECT_EQ(first->y, 2);
    // Level 15 is the base status; the grade doubles the HP and the unit
    // starts full.
    EXPECT_EQ(first->member->level(), 15);
    EXPECT_EQ(first->member->status.HP, 200);
    EXPECT_EQ(first->hp, 200);
    EXPECT_EQ(battle->enemyMembers.first(), first->member);
    ASSERT_NE(first->instance, nullptr);

    Unit* second = battle->createEnemy(enemy("鼠"), 1, 2, 1.0f);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->x, 2);
    EXPECT_EQ(second->y, 2);
    // Party units do not take an enemy's cell.
    partyUnit(0, 0);
    EXPECT_EQ(battle->createEnemy(enemy("鼠"), 0, 0, 1.0f)->x, 0);

    // Fifteen enemies at most: the sixteenth is not made.
    for (int32_t i = 3; i < 15; ++i) {
        ASSERT_NE(battle->createEnemy(enemy("鼠"), 0, 0, 1.0f), nullptr);
    }
    EXPECT_EQ(battle->createEnemy(enemy("鼠"), 0, 0, 1.0f), nullptr);
    EXPECT_EQ(battle->enemyMembers.count(), 15);
    EXPECT_EQ(battle->units.count(), 15 + 1);
}

TEST_F(EnemyCreationTest, TheLeaderIsDrawnByLevelRatioAndRankAndAHighDrawBringsNoFollower)
{
    // Twelve members 0.1 apart, level ratio 0.45: member 4 when the lift
    // keeps the value at 0.5 or below (surplus 0.1), else member 5 (surplus
    // -0.1, no follower).
    int32_t highs = 0;
    for (int32_t seed = 1; seed <= 8; ++seed) {
        Tarvik::Random replay = reseed(seed);
        battle->units.clear();
        battle->enemyMembers.clear();
        setLevelRatio(45);
        const float lift = replay.getFloat(0.1f);
        Unit* leader = battle->createRace(race("十二"), 0.0f, true, 1.0f);
        ASSERT_NE(leader, nullptr);
        const bool high = 0.45f + lift > 0.5f;
        EXPECT_STREQ(typeOf(leader), high ? "段5" : "段4") << seed;
        if (high) {
            EXPECT_EQ(enemies().size(), 1u) << seed;
        }
        highs += high;
    }
    // The seeds try both.
    EXPECT_GT(highs, 0);
    EXPECT_LT(highs, 8);
    // The rank adds to the level ratio.
    setLevelRatio(0);
    battle->units.clear();
    battle->enemyMembers.clear();
    EXPECT_STREQ(typeOf(battle->createRace(race("十二"), 1.1f, false, 1.0f)), "段11");
}

TEST_F(EnemyCreationTest, FollowersComeWhileTheSurplusLastsFromTheRing)
{
    // 三 at ratio 0.25 draws its first member with surplus 0.5: three
    // followers are certain (0.5, 0.375, 0.28125), the later ones each with
    // the chance of the surplus. The ring 三, 甲, 乙 gives 狼 (drawn from 三
    // with a follower value below 0), 蜂 or 蛇.
    const char* ringTypes[] = {"狼", "蜂", "蛇"};
    for (int32_t seed = 1; seed <= 4; ++seed) {
        Tarvik::Random replay = reseed(seed);
        battle->units.clear();
        battle->enemyMembers.clear();
        setLevelRatio(25);
        replay.getFloat(0.1f);
        const int32_t leaderRow = replay.getInt(3);
        const int32_t leaderColumn = replay.getInt(5);
        std::vector<std::string> expected{"狼"};
        int32_t lowRow = leaderRow, highRow = leaderRow, lowColumn = leaderColumn, highColumn = leaderColumn;
        float surplus = 0.5f;
        for (int32_t n = 0; n < 14; ++n) {
            if (surplus < 0.25f && surplus < replay.getFloat(1.0f)) {
                break;
            }
            surplus *= 0.75f;
            const int32_t row = replay.getInt(3);
            const int32_t column = replay.getInt(5);
            lowRow = std::min(lowRow, row);
            highRow = std::max(highRow, row);
            lowColumn = std::min(lowColumn, column);
            highColumn = std::max(highColumn, column);
            expected.push_back(ringTypes[replay.getInt(3)]);
            replay.getFloat(0.1f);
        }
        ASSERT_GE(expected.size(), 4u);

        Unit* leader = battle->createRace(race("三"), 0.0f, true, 2.0f);
        ASSERT_NE(leader, nullptr);
        const std::vector<const Unit*> made = enemies();
        ASSERT_EQ(made.size(), expected.size()) << seed;
        for (size_t i = 0; i < made.size(); ++i) {
            EXPECT_EQ(typeOf(made[i]), expected[i]) << seed << " " << i;
        }
        // Only the leader takes the grade; the group's box is centred.
        EXPECT_EQ(made[0], leader);
        EXPECT_EQ(leader->member->status.HP, 2 * made[1]->member->status.HP);
        EXPECT_EQ(leader->x, leaderRow + (2 - highRow - lowRow) / 2) << seed;
        EXPECT_EQ(leader->y, leaderColumn + (4 - highColumn - lowColumn) / 2) << seed;
    }
}

TEST_F(EnemyCreationTest, TheFirstGroupIsCentredAndLaterOnesKeepTheirCells)
{
    for (int32_t seed = 1; seed <= 6; ++seed) {
        Tarvik::Random replay = reseed(seed);
        battle->units.clear();
        battle->enemyMembers.clear();
        // A lone leader lands in the middle from any cell.
        Unit* first = battle->createRace(race("十二"), 0.0f, false, 1.0f);
        EXPECT_EQ(first->x, 1) << seed;
        EXPECT_EQ(first->y, 2) << seed;
        replay.getFloat(0.1f);
        replay.getInt(3);
        replay.getInt(5);
        replay.getFloat(0.1f);
        const int32_t row = replay.getInt(3);
        const int32_t column = replay.getInt(5);
        if (row == 1 && column == 2) {
            continue;
        }
        Unit* second = battle->createRace(race("十二"), 0.0f, false, 1.0f);
        EXPECT_EQ(second->x, row) << seed;
        EXPECT_EQ(second->y, column) << seed;
    }
    // Enemies that are down do not count: the next group is centred.
    battle->units.clear();
    battle->enemyMembers.clear();
    battle->createEnemy(enemy("鼠"), 0, 0, 1.0f)->hp = 0;
    Unit* afterFallen = battle->createRace(race("十二"), 0.0f, false, 1.0f);
    EXPECT_EQ(afterFallen->x, 1);
    EXPECT_EQ(afterFallen->y, 2);
}

TEST_F(EnemyCreationTest, AGroupEndsAtFifteenEnemies)
{
    for (int32_t i = 0; i < Battle::kMaxEnemies - 2; ++i) {
        battle->createEnemy(enemy("鼠"), 0, 0, 1.0f);
    }
    // Three followers are certain, two of them find room.
    setLevelRatio(25);
    EXPECT_NE(battle->createRace(race("三"), 0.0f, true, 1.0f), nullptr);
    EXPECT_EQ(battle->enemyMembers.count(), Battle::kMaxEnemies);
    EXPECT_EQ(battle->createRace(race("三"), 0.0f, true, 1.0f), nullptr);
    EXPECT_EQ(battle->units.count(), Battle::kMaxEnemies);
}

TEST_F(EnemyCreationTest, AHugeSurplusBringsFourteenFollowersAndNoMore)
{
    // Rank 20 draws 十二's last member with a surplus of (20.25 - 1.1) x 2:
    // still above 0.25 after thirteen decays, so every follower is certain.
    setLevelRatio(25);
    ASSERT_NE(battle->createRace(race("十二"), 20.0f, true, 1.0f), nullptr);
    EXPECT_EQ(enemies().size(), 15u);
}

TEST_F(EnemyCreationTest, RacesTheTablesNeverHoldEndSafely)
{
    setLevelRatio(25);
    // A single member: the leader comes alone, however many followers were
    // asked for.
    Database::Race single;
    single.members.setSize(1);
    *single.members.element(0) = &enemy("鼠");
    single.ring.setSize(1);
    *single.ring.element(0) = &race("三");
    ASSERT_NE(battle->createRace(single, 0.0f, true, 1.0f), nullptr);
    EXPECT_EQ(battle->units.count(), 1);

    // Outside the ring: no group to draw followers from.
    Database::Race outside;
    outside.members.setSize(3);
    for (int32_t i = 0; i < 3; ++i) {
        *outside.members.element(i) = *race("三").members.element(i);
    }
    ASSERT_NE(battle->createRace(outside, 0.0f, true, 1.0f), nullptr);
    EXPECT_EQ(battle->units.count(), 2);

    // No member: no unit.
    Database::Race empty;
    EXPECT_EQ(battle->createRace(empty, 0.0f, true, 1.0f), nullptr);
    EXPECT_EQ(battle->units.count(), 2);
}

} // namespace
