#include "flow/play/EnergyMeter.h"

#include "database/values/SaturatedSum.h"
#include "flow/play/PlayState.h"
#include "picture/math/GameMath.h"

#include <algorithm>

EnergyMeter::EnergyMeter(PlayState& owner) : mOwner(owner)
{
}

void EnergyMeter::drain(int32_t amount, double fraction)
{
    const double total = static_cast<double>(mOwner.maxEnergy()) * fraction + amount;
    // A drain past the int range would be undefined; it stops at its ends.
    const double held = std::clamp(total, double(INT32_MIN), double(INT32_MAX));
    mPending = saturatedSum(mPending, static_cast<int64_t>(held));
    mCounter = 0;
}

int32_t EnergyMeter::update()
{
    if (mPending == 0) {
        return 1;
    }
    int32_t& energy = mOwner.variables().integer("energy");
    const float from = static_cast<float>(std::max(energy, 0));
    const int32_t left = VariableStore::kept("energy", int64_t(energy) - mPending);
    const float to = static_cast<float>(std::max(left, 0));
    const float t = std::min(static_cast<float>(mCounter) / static_cast<float>(kRunDown), 1.0f);
    mShown = static_cast<int32_t>(GameMath::lerp(t, from, to));
    mOwner.drawDrainingEnergy(mShown);
    if (++mCounter <= kShown) {
        return 0;
    }
    if (energy > 0) {
        mOwner.party().refillEP();
    }
    energy = left;
    mPending = 0;
    mCounter = 0;
    return 0;
}
