/*
 * Stands in for the battle's surroundings by logging requests in function-local statics, which
 * outlive a test, so BattleTest empties them in SetUp and TearDown.
 */
#include "BattleFixture.h"

#include "battle/BattleEffects.h"

std::vector<const Unit*>& BattleDoubles::revivals()
{
    static std::vector<const Unit*> calls;
    return calls;
}

int32_t& BattleDoubles::eventStarts()
{
    static int32_t count = 0;
    return count;
}

std::vector<std::unique_ptr<Unit>>& BattleDoubles::fallen()
{
    static std::vector<std::unique_ptr<Unit>> units;
    return units;
}

// The revival effect, which the effect layer will draw.
void BattleEffects::playRevival(Unit& unit)
{
    // Only the address is kept; this list does not own the unit.
    BattleDoubles::revivals().push_back(&unit);
}
