#include "EffectFixture.h"

#include "effect/Step.h"

#include <cmath>

using Tarvik::Math::Vector3;

namespace {

class StepTest : public EffectTest {};

TEST_F(StepTest, AHopMovesOnDurationPlusOneFramesAndLandsAtItsStartHeight)
{
    Unit& unit = enemyUnit(1, 3, "鼠");
    stand(unit);
    Picture::Instance& instance = *unit.instance;
    Vector3 start;
    instance.position.value(start);
    Effect::Module::Step hop(unit, 16.0f, 16.0f, 8);
    Vector3 last = start;
    float highest = start.z;
    for (int32_t call = 1; call <= 9; ++call) {
        EXPECT_EQ(hop.step(), 0) << call;
        Vector3 now;
        instance.position.value(now);
        Vector3 moved = now;
        moved -= last;
        EXPECT_GT(moved.squareLength(), 0.0f) << call;
        highest = std::max(highest, now.z);
        last = now;
    }
    EXPECT_EQ(hop.step(), 2);
    Vector3 end;
    instance.position.value(end);
    EXPECT_EQ(end.x, last.x);
    EXPECT_EQ(end.z, last.z);
    EXPECT_NEAR(end.z, start.z, 1e-3f);
    EXPECT_GT(highest, start.z + 8.0f);
    // Nine frames of 16 / 8 along its facing, in its own units.
    Vector3 travelled = end;
    travelled -= start;
    EXPECT_NEAR(std::sqrt(travelled.squareLength()), 18.0f * instance.scale.x.value(), 1e-2f);
}

} // namespace
