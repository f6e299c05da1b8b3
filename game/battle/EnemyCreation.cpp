#include "battle/Battle.h"
#include "battle/Unit.h"
#include "database/Race.h"
#include "flow/play/PlayState.h"
#include "member/FormationGrid.h"
#include "member/Member.h"
#include "picture/random/GameRandom.h"

#include <algorithm>
#include <vector>

namespace {

// Followers join at most this many times behind one leader.
constexpr int32_t kMaxFollowers = 14;
// A surplus of at least this always brings the next follower.
constexpr float kCertainSurplus = 0.25f;
constexpr float kSurplusDecay = 0.75f;

struct Placement {
    const Database::Enemy* type;
    int32_t row;
    int32_t column;
};

// The lowest and highest row and column of a group.
struct Bounds {
    explicit Bounds(const Placement& first)
        : lowRow(first.row), highRow(first.row), lowColumn(first.column), highColumn(first.column)
    {
    }
    void widen(const Placement& p)
    {
        lowRow = std::min(lowRow, p.row);
        highRow = std::max(highRow, p.row);
        lowColumn = std::min(lowColumn, p.column);
        highColumn = std::max(highColumn, p.column);
    }
    int32_t lowRow, highRow, lowColumn, highColumn;
};

void drawCell(Placement& p)
{
    p.row = GameRandom::instance()->getInt(FormationGrid::kRows);
    p.column = GameRandom::instance()->getInt(FormationGrid::kColumns);
}

} // namespace

Unit* Battle::createEnemy(const Database::Enemy& type, int32_t row, int32_t column, float grade)
{
    if (enemyMembers.count() >= kMaxEnemies) {
        return nullptr;
    }
    Member* member = enemyMembers.addNew();
    member->setUpFromEnemy(type, playState->encounterLevel(), grade);
    Unit* unit = new Unit(member, this);
    units.add(unit);
    unit->placeAt(row, column);
    unit->appear();
    return unit;
}

Unit* Battle::createRace(const Database::Race& race, float rank, bool withFollowers, float grade)
{
    // The loader refuses such races; one made otherwise brings nobody.
    if (race.members.count() == 0) {
        return nullptr;
    }
    const float x = playState->levelRatio() + rank;
    float followerValue = 0.0f;
    float surplus = 0.0f;
    Placement leader{race.pickMember(x, &followerValue, &surplus), 0, 0};
    drawCell(leader);
    Bounds bounds(leader);

    // A single member has no place to measure a surplus from: the leader
    // comes alone rather than with a follower value of minus infinity. A
    // race outside the ring has no group to draw followers from.
    std::vector<Placement> followers;
    if (withFollowers && race.members.count() > 1 && race.ring.count() > 0) {
        for (int32_t n = 0; n < kMaxFollowers; ++n) {
            if (surplus < kCertainSurplus && surplus < GameRandom::instance()->getFloat(1.0f)) {
                break;
            }
            surplus *= kSurplusDecay;
            Placement follower{nullptr, 0, 0};
            drawCell(follower);
            const Database::Race* group = race.randomRingRace();
            if (group->members.count() == 0) {
                continue;
            }
            follower.type = group->pickMember(followerValue);
            bounds.widen(follower);
            followers.push_back(follower);
        }
    }

    // The first group of a fight stands in the middle of the field; later
    // ones keep their cells.
    int32_t rowShift = 0;
    int32_t columnShift = 0;
    if (aliveCount(1) == 0) {
        rowShift = (FormationGrid::kRows - 1 - bounds.highRow - bounds.lowRow) / 2;
        columnShift = (FormationGrid::kColumns - 1 - bounds.highColumn - bounds.lowColumn) / 2;
    }
    Unit* unit = createEnemy(*leader.type, leader.row + rowShift, leader.column + columnShift, grade);
    for (const Placement& follower : followers) {
        createEnemy(*follower.type, follower.row + rowShift, follower.column + columnShift, 1.0f);
    }
    return unit;
}
