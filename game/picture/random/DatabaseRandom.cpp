// The random services the database declares, for the game. Kept out of
// game_picture so that the database tests can link their own fakes beside it.
#include "database/RecordServices.h"
#include "database/Services.h"

#include "picture/random/GameRandom.h"
#include "picture/random/WeightedChoice.h"

namespace DatabaseServices {

int32_t randomInt(int32_t n)
{
    return GameRandom::instance()->getInt(n);
}

float randomFloat(float x)
{
    return GameRandom::instance()->getFloat(x);
}

int32_t weightedPick(const float* weights, int32_t count)
{
    WeightedChoice choice;
    choice.reset(count);
    for (int32_t i = 0; i < count; ++i) {
        choice.add(weights[i]);
    }
    return choice.pick();
}

} // namespace DatabaseServices
