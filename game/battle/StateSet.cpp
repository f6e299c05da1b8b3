/*
 * Keeps a level and a turn counter per state in two parallel arrays, indexed by the state's
 * position in the database table. Queries turn an ID and parameter into that position first, while
 * apply starts from the state record itself. A level of 0 makes a state absent whatever its
 * counter holds, so decay skips it.
 */
#include "battle/StateSet.h"

#include "database/StateTable.h"
#include "database/values/SaturatedSum.h"
#include "picture/random/GameRandom.h"

namespace {

const Database::StateTable& table()
{
    return Database::instance()->states();
}

} // namespace

StateSet::StateSet() : mLevels(), mTurns() {}

void StateSet::clear()
{
    for (int32_t i = 0; i < kCount; ++i) {
        mLevels[i] = 0;
        mTurns[i] = 0;
    }
}

void StateSet::clearAllBut(int32_t ID)
{
    const int32_t kept = table().indexOf(ID, -1);
    for (int32_t i = 0; i < kCount; ++i) {
        if (i != kept) {
            mLevels[i] = 0;
            mTurns[i] = 0;
        }
    }
}

int32_t StateSet::level(int32_t ID, int32_t parameter) const
{
    return mLevels[table().indexOf(ID, parameter)];
}

void StateSet::consume(int32_t ID, int32_t parameter)
{
    --mLevels[table().indexOf(ID, parameter)];
}

void StateSet::apply(const Database::State& state, int32_t amount)
{
    // A state of no table has no level to set.
    const int32_t i = table().indexOfRecord(&state);
    // The second bound protects the arrays, which hold kCount entries however long the table is.
    if (i >= table().count() || i >= kCount) {
        return;
    }
    if (amount < 0) {
        mLevels[i] += amount;
        if (mLevels[i] < 0) {
            mLevels[i] = 0;
        }
        return;
    }
    if (mLevels[i] != 0 && state.overWrite <= 0) {
        return;
    }
    // With level 2 held and amount 3, overWrite 2 gives 5 and overWrite 1 gives 3; both restart
    // the turns.
    mLevels[i] = state.overWrite == 2 ? saturatedSum(mLevels[i], amount) : amount;
    mTurns[i] = state.timer;
}

bool StateSet::hasHarmful() const
{
    const Database::StateTable& states = table();
    for (int32_t i = 0; i < states.count() && i < kCount; ++i) {
        if (states.at(i)->harm && mLevels[i] != 0) {
            return true;
        }
    }
    return false;
}

// The turns left behind do no harm: apply writes a fresh timer when it sets an absent state.
void StateSet::cureHarmful()
{
    const Database::StateTable& states = table();
    for (int32_t i = 0; i < states.count() && i < kCount; ++i) {
        if (states.at(i)->harm) {
            mLevels[i] = 0;
        }
    }
}

void StateSet::decay()
{
    const Database::StateTable& states = table();
    for (int32_t i = 0; i < states.count() && i < kCount; ++i) {
        if (mLevels[i] == 0) {
            continue;
        }
        --mTurns[i];
        // With a timer of 3 the counter reads 2, 1, 0 and then -1, so the fourth turn end is the
        // first to draw. After a failed draw it stays negative and each later turn end draws
        // again.
        if (mTurns[i] < 0 && GameRandom::instance()->getInt(100) < states.at(i)->vanish) {
            mLevels[i] = 0;
            mTurns[i] = 0;
        }
    }
}

float StateSet::damageFactor() const
{
    // Asked first, so that ID 205 wins when ID 107 is held as well.
    if (has205()) {
        return 0.0f;
    }
    return level(107, -1) != 0 ? 0.5f : 1.0f;
}
