/*
 * Pins down the two ways a value moves over frames. Motion integrates velocity, acceleration and
 * damping with one update per frame, while SmoothValue eases to a target along a cubic of thirty
 * steps. Both have a vector form that treats its components independently. The expected numbers
 * depend on the order of the operations inside a step, so reordering them breaks these tests.
 */
#include "picture/motion/Motion.h"
#include "picture/motion/SmoothValue.h"

#include <gtest/gtest.h>

namespace {

TEST(MotionTest, UpdatesFrameByFrame)
{
    // An update adds the velocity to the value and only then changes the velocity. With damping
    // 0.5 a velocity of 10 adds 10, 5, 2.5 and 1.25.
    const struct {
        float velocity, acceleration, damping;
        float expected[4];
    } cases[] = {
        {10, 0, 0.5f, {10, 15, 17.5f, 18.75f}},
        // Euler with the value first: n v + g n (n - 1) / 2.
        {1, 2, 1, {1, 4, 9, 16}},
        {0, -1, 1, {0, -1, -3, -6}},
    };
    for (const auto& c : cases) {
        Motion motion;
        motion.setVelocity(c.velocity);
        motion.setAcceleration(c.acceleration);
        motion.setDamping(c.damping);
        for (int frame = 0; frame < 4; ++frame) {
            motion.update();
            EXPECT_FLOAT_EQ(motion.value(), c.expected[frame]) << c.velocity << " " << c.acceleration << " " << frame;
        }
    }
}

TEST(MotionTest, StopKeepsValueAndDampingAndReachUsesTheContinuousFormulas)
{
    Motion motion;
    motion.setValue(3);
    motion.setVelocity(4);
    motion.setAcceleration(5);
    motion.setDamping(0.5f);
    motion.stop();
    EXPECT_EQ(motion.value(), 3);
    EXPECT_EQ(motion.velocity(), 0);
    EXPECT_EQ(motion.acceleration(), 0);
    EXPECT_EQ(motion.damping(), 0.5f);
    motion.reset();
    EXPECT_EQ(motion.damping(), 1);

    // The arguments are the time, then the distance. With no acceleration the velocity is 100 /
    // 10.
    motion.setVelocityToReach(10, 100);
    EXPECT_FLOAT_EQ(motion.velocity(), 10);
    motion.setAcceleration(2);
    // The acceleration must be set first, because its share of the way, 2 * 10 * 10 / 2 = 100, is
    // taken off the distance.
    motion.setVelocityToReach(10, 100); // (100 - 100) / 10
    EXPECT_FLOAT_EQ(motion.velocity(), 0);
    motion.setVelocity(0);
    // Solves the same formula for the acceleration: 2 * 100 / (10 * 10) = 2 from rest.
    motion.setAccelerationToReach(10, 100);
    EXPECT_FLOAT_EQ(motion.acceleration(), 2);
}

TEST(MotionTest, VectorMotionMovesEachComponent)
{
    VectorMotion motion;
    motion.setValueXYZ(1, 2, 3);
    motion.setVelocityXYZ(1, 0, -1);
    motion.setAccelerationAll(1);
    // The zero damping on z shows that the acceleration is added before the damping: (-1 + 1) * 0
    // leaves no velocity. The other order would leave 1 and end at 3.
    motion.setDampingXYZ(1, 1, 0);
    motion.update();
    motion.update();
    Tarvik::Math::Vector3 value;
    motion.value(value);
    EXPECT_FLOAT_EQ(value.x, 4);  // 1 + 1 + 2
    EXPECT_FLOAT_EQ(value.y, 3);  // 2 + 0 + 1
    EXPECT_FLOAT_EQ(value.z, 2);  // 3 - 1, then the velocity is damped away
}

TEST(SmoothValueTest, FirstTargetShowsAtOnceAndTheSameTargetChangesNothing)
{
    SmoothValue value;
    value.setTarget(5);
    EXPECT_EQ(value.value(), 5);
    EXPECT_EQ(value.velocity(), 0);
    value.step();
    // Setting the same target again must not restart the easing, so the frame count stays at 1.
    value.setTarget(5);
    EXPECT_EQ(value.frame(), 1);
    EXPECT_EQ(value.value(), 5);

    value.snap();
    value.setTarget(-2);
    EXPECT_EQ(value.value(), -2);
}

TEST(SmoothValueTest, EasesFromZeroToOneInThirtyFrames)
{
    SmoothValue value;
    // The first target is taken at once and gives the start; the second one begins the easing.
    value.setTarget(0);
    value.setTarget(1);
    float previous = 0;
    for (int frame = 1; frame <= 40; ++frame) {
        value.step();
        if (frame < 30) {
            EXPECT_GT(value.value(), previous) << frame;
            EXPECT_GT(value.velocity(), 0) << frame;
        }
        if (frame == 15) {
            EXPECT_NEAR(value.value(), 0.5f, 1e-6f);
        }
        if (frame >= 30) {
            // Compared exactly: the end must be the target itself, not a rounded result of the
            // cubic. Further steps change nothing, and the frame count stays at 30.
            EXPECT_EQ(value.value(), 1.0f) << frame;
            EXPECT_EQ(value.velocity(), 0.0f) << frame;
        }
        previous = value.value();
    }
    EXPECT_EQ(value.frame(), 30);
}

TEST(SmoothValueTest, RetargetMidWayKeepsPositionAndVelocity)
{
    SmoothValue value;
    value.setTarget(0);
    value.setTarget(1);
    for (int frame = 0; frame < 10; ++frame) {
        value.step();
    }
    const float position = value.value();
    const float velocity = value.velocity();
    // At frame 10 the value is about 0.26 and still rising, so the new cubic has to start with an
    // upward velocity although its target lies below.
    value.setTarget(-1);
    EXPECT_EQ(value.frame(), 0);
    EXPECT_FLOAT_EQ(value.value(), position);
    EXPECT_FLOAT_EQ(value.velocity(), velocity);
    for (int frame = 0; frame < 29; ++frame) {
        value.step();
    }
    // The new cubic arrives at rest: one frame before the end it is nearly
    // there and nearly still.
    EXPECT_NEAR(value.value(), -1.0f, 1e-2f);
    EXPECT_NEAR(value.velocity(), 0.0f, 2e-2f);
    value.step();
    EXPECT_EQ(value.value(), -1.0f);
}

TEST(SmoothValueTest, VectorFormSnapsAndEasesEachComponent)
{
    VectorSmoothValue value;
    value.setTargetXYZ(1, 2, 3);
    Tarvik::Math::Vector3 v;
    value.value(v);
    EXPECT_EQ(v.x, 1);
    EXPECT_EQ(v.y, 2);
    EXPECT_EQ(v.z, 3);
    value.setTarget(Tarvik::Math::Vector3(1, 4, 3));
    // Half of the thirty frames brings y half way from 2 to 4, while x and z already have their
    // targets and must stay exact.
    for (int frame = 0; frame < 15; ++frame) {
        value.step();
    }
    value.value(v);
    EXPECT_EQ(v.x, 1);
    EXPECT_NEAR(v.y, 3, 1e-5f);
    EXPECT_EQ(v.z, 3);
}

} // namespace
