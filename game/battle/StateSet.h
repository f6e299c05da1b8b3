#pragma once

#include "database/Database.h"
#include "database/values/StateFlags.h"

#include <cstdint>

// The level and turn counter of each state of the database's state table,
// indexed by the state's position there; level 0 means absent. States are
// addressed by ID and parameter: the first state in table order with the ID
// whose parameter equals the asked one, any parameter when it is negative.
// The table holds a state for every ID the battle rules ask for.
class StateSet {
public:
    static constexpr int32_t kCount = StateFlags::kCount;

    StateSet();

    void clear();
    // Every state cleared but the first of that ID (any parameter), which
    // keeps its level and turns.
    void clearAllBut(int32_t ID);

    int32_t level(int32_t ID, int32_t parameter) const;
    // One level used up; callers check that the level is positive first.
    void consume(int32_t ID, int32_t parameter);
    // A negative amount lowers the level (not below 0) and keeps the turns.
    // Otherwise the state is set (overWrite 1 or less) or raised (overWrite
    // 2) with fresh turns, unless it is held and its overWrite is 0 or less.
    void apply(const Database::State& state, int32_t amount);
    bool hasHarmful() const;
    // Levels of the harmful states to 0; their turns stay.
    void cureHarmful();
    // The turn-end countdown: a state lasts its timer and then vanishes with
    // its chance per further turn end.
    void decay();

    int32_t levelAt(int32_t index) const { return mLevels[index]; }
    int32_t turnsAt(int32_t index) const { return mTurns[index]; }

    // The states the battle rules know by ID, any parameter.
    int32_t level101() const { return level(101, -1); } // poison
    bool has102() const { return level(102, -1) != 0; } // paralysis
    int32_t level103() const { return level(103, -1); } // madness: no 術
    bool has104() const { return level(104, -1) != 0; } // 術 for free
    bool has105() const { return level(105, -1) != 0; } // darkness
    bool has106() const { return level(106, -1) != 0; } // curse
    int32_t level203() const { return level(203, -1); }
    bool has205() const { return level(205, -1) != 0; } // no damage taken
    int32_t level301() const { return level(301, -1); }
    int32_t level302() const { return level(302, -1); }
    // What damage taken is multiplied by: 0 under ID 205, else 0.5 under ID
    // 107, else 1.
    float damageFactor() const;

private:
    int32_t mLevels[kCount];
    int32_t mTurns[kCount];
};
