#include "EffectFixture.h"

#include "effect/Bring.h"
#include "effect/Step.h"

#include <cmath>

using Tarvik::Math::Vector3;

namespace {

class StepTest : public EffectTest {
protected:
    // A rat on its cell, and where its instance stands.
    Unit& standingRat(Vector3& start)
    {
        Unit& unit = enemyUnit(1, 3, "鼠");
        stand(unit);
        unit.instance->position.value(start);
        return unit;
    }
};

TEST_F(StepTest, AHopMovesOnDurationPlusOneFramesAndLandsAtItsStartHeight)
{
    Vector3 start;
    Unit& unit = standingRat(start);
    Picture::Instance& instance = *unit.instance;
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

// A hop or a flight of no frames would divide by nothing: each is over at
// its first call, leaving the instance where it stood.
TEST_F(StepTest, AHopOrAFlightOfNoFramesIsOverAtOnce)
{
    Vector3 start;
    Unit& unit = standingRat(start);
    Picture::Instance& instance = *unit.instance;
    for (const int32_t duration : {0, -4}) {
        Effect::Module::Step hop(unit, 16.0f, 16.0f, duration);
        EXPECT_EQ(hop.step(), 2) << duration;
        Effect::Module::Bring flight(instance, duration, Vector3(50.0f, 0.0f, 0.0f), 8.0f);
        EXPECT_EQ(flight.step(), 2) << duration;
        Vector3 now;
        instance.position.value(now);
        EXPECT_EQ(now.x, start.x) << duration;
        EXPECT_EQ(now.y, start.y) << duration;
        EXPECT_EQ(now.z, start.z) << duration;
    }
}

} // namespace
