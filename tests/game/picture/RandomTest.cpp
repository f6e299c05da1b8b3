/*
 * Pins the game's shared random generator to the engine's sequence for a seed, then checks the
 * shapes and weighted choices drawn from it. The fixture makes the single instance before a test
 * and destroys it afterwards, so its tests start at the same point of the sequence. Weighted
 * choices take their numbers from that same instance, so picking also moves the generator on. The
 * bounds classes at the end need no generator and run outside the fixture.
 */
#include "picture/math/Range.h"
#include "picture/random/GameRandom.h"
#include "picture/random/WeightedChoice.h"

#include "Tarvik/Base/Random.h"

#include <gtest/gtest.h>

namespace {

using Tarvik::Math::Vector3;

// A generator with a fixed seed, so every run draws the same sequence.
class GameRandomTest : public ::testing::Test {
protected:
    static constexpr int32_t kSeed = 2024;

    void SetUp() override { ASSERT_NE(GameRandom::createSeeded(kSeed), nullptr); }
    void TearDown() override { GameRandom::destroy(); }

    GameRandom& random() { return *GameRandom::instance(); }
};

TEST_F(GameRandomTest, OneInstanceDrawsTheEngineSequenceOfItsSeed)
{
    GameRandom* first = GameRandom::instance();
    // A second create is refused with null while an instance lives, and the running sequence is
    // left alone.
    EXPECT_EQ(GameRandom::create(), nullptr);
    EXPECT_EQ(GameRandom::instance(), first);
    EXPECT_EQ(first->seed(), kSeed);

    // Both generators must make the same draws in the same order. One extra draw on either side
    // would shift all later comparisons.
    Tarvik::Random reference = Tarvik::Random::create(kSeed);
    EXPECT_EQ(random().next(), reference.getInt());
    EXPECT_EQ(random().getInt(100), reference.getInt(100));
    EXPECT_EQ(random().getFloat(3.0f), reference.getFloat(3.0f));
    EXPECT_EQ(random().getBool(), reference.getInt(2) == 0);

    // Destroying twice is allowed, and a new instance can be made afterwards; TearDown removes
    // that one.
    GameRandom::destroy();
    GameRandom::destroy();
    EXPECT_EQ(GameRandom::instance(), nullptr);
    ASSERT_NE(GameRandom::create(), nullptr);
}

TEST_F(GameRandomTest, DirectionsAndPointsStayInTheirShapes)
{
    for (int i = 0; i < 200; ++i) {
        Vector3 v;
        // The angles 0 to 90 span a quarter turn, so x and y may not be negative. The small
        // tolerance allows for float rounding at the ends, where a cosine may fall just below
        // zero.
        random().direction(v, 0, 90, 0, 0);
        EXPECT_NEAR(v.length(), 1.0f, 1e-5f);
        EXPECT_GE(v.x, -1e-6f);
        EXPECT_GE(v.y, -1e-6f);
        EXPECT_EQ(v.z, 0.0f);

        random().pointInDisc(v, 5);
        EXPECT_LT(v.length(), 5.0f + 1e-4f);
        EXPECT_EQ(v.z, 0.0f);

        random().pointInBall(v, 5);
        EXPECT_LT(v.length(), 5.0f + 1e-4f);

        // The arguments are half sizes: 2 gives x from -2 up to but not including 2, and 0 pins y
        // to exactly 0.
        random().pointInBox(v, 2, 0, 3);
        EXPECT_GE(v.x, -2.0f);
        EXPECT_LT(v.x, 2.0f);
        EXPECT_EQ(v.y, 0.0f);
        EXPECT_GE(v.z, -3.0f);
        EXPECT_LT(v.z, 3.0f);
    }
}

TEST_F(GameRandomTest, WeightedChoiceNeverPicksAZeroWeight)
{
    WeightedChoice choice;
    choice.reset(3);
    choice.add(0);
    choice.add(0);
    choice.add(5);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(choice.pick(), 2);
    }

    // All zero: 1024 failed draws, each advancing the generator, then 0.
    Tarvik::Random reference = Tarvik::Random::create(kSeed);
    // The picks above have already advanced the generator, so it is made anew to start level with
    // the reference.
    GameRandom::destroy();
    GameRandom::createSeeded(kSeed);
    choice.reset(2);
    choice.add(0);
    choice.add(0);
    EXPECT_EQ(choice.pick(), 0);
    for (int i = 0; i < 1024; ++i) {
        reference.getInt();
    }
    EXPECT_EQ(random().next(), reference.getInt());
}

TEST_F(GameRandomTest, WeightedChoiceDrawsProportionallyAndRunsPastTheEnd)
{
    WeightedChoice choice;
    choice.reset(2);
    choice.add(1);
    choice.add(3);
    // Index 2 would also write outside counts below, so the dropped weight matters to the test
    // itself. The remaining weights 1 and 3 give index 1 a share of 3 / 4.
    choice.add(100); // beyond the capacity: not kept
    EXPECT_EQ(choice.count(), 2);
    int counts[2] = {};
    for (int i = 0; i < 4000; ++i) {
        ++counts[choice.pick()];
    }
    EXPECT_NEAR(counts[1] / 4000.0, 0.75, 0.05);

    // A total beyond the sum lands past the last weight about half the time.
    int past = 0;
    for (int i = 0; i < 1000; ++i) {
        // The weights add up to 4, so a draw out of 8 finds no entry in half the cases and returns
        // -1.
        past += choice.draw(8) == -1;
    }
    EXPECT_NEAR(past / 1000.0, 0.5, 0.08);
}

TEST(RangeTest, TracksTheBoundsOfWhatWasAdded)
{
    Range range;
    EXPECT_EQ(range.count(), 0);
    for (float x : {3.0f, -1.0f, 7.0f, 2.0f}) {
        range.add(x);
    }
    EXPECT_EQ(range.count(), 4);
    EXPECT_EQ(range.min(), -1.0f);
    EXPECT_EQ(range.max(), 7.0f);

    // Each axis is bounded separately, so a corner can mix points: the high z of 0 comes from the
    // first point, the high x from the second. The centre is the midpoint of the bounds, for x (1
    // + 3) / 2 = 2.
    VectorRange box;
    box.add(Vector3(1, -2, 0));
    box.add(Vector3(3, 4, -6));
    Vector3 low, high, centre;
    box.min(low);
    box.max(high);
    box.center(centre);
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(low.y, -2.0f);
    EXPECT_EQ(high.z, 0.0f);
    EXPECT_FLOAT_EQ(centre.x, 2.0f);
    EXPECT_FLOAT_EQ(centre.y, 1.0f);
    EXPECT_FLOAT_EQ(centre.z, -3.0f);
}

} // namespace
