/*
 * Pins the output of Random to known numbers, so a change to the generator or to how draws are
 * scaled shows at once. Handles come from Random::create(); each draw advances the state behind
 * the handle, and copies of a handle share that state. The order of draws within a test therefore
 * matters: the index into kReference is the number of draws made before.
 */
#include "Tarvik/Base/Assert.h"
#include "Tarvik/Base/Random.h"

#include <gtest/gtest.h>

#include <cstdint>

using Tarvik::Random;

namespace {

// The published xorshift128 reference outputs for the default seeds.
const std::uint32_t kReference[] = {3701687786u, 458299110u, 2500872618u, 3633119408u, 516391518u};

} // namespace

TEST(Random, SeedsAtOrBelowZeroGiveTheReferenceSequence)
{
    // Zero and negative seeds fall back to the default, which 88675123 names outright, so the
    // three sequences are equal.
    for (int seed : {0, -5, 88675123}) {
        Random r = Random::create(seed);
        for (std::uint32_t expected : kReference) {
            EXPECT_EQ(static_cast<std::uint32_t>(r.getInt()), expected) << "seed " << seed;
        }
    }
    Random seeded = Random::create(42);
    EXPECT_EQ(static_cast<std::uint32_t>(seeded.getInt()), 3656013402u);
}

TEST(Random, BoundedIntsUseTheLow31Bits)
{
    Random r = Random::create(0);
    // The top bit is masked off first, which keeps the result from going negative: 3701687786
    // becomes 1554204138, and modulo 1000 that is 138.
    EXPECT_EQ(r.getInt(1000), static_cast<int>((kReference[0] & 0x7fffffffu) % 1000));
    EXPECT_EQ(r.getInt(1), 0);
    // getInt(1) still advanced the state.
    EXPECT_EQ(static_cast<std::uint32_t>(r.getInt()), kReference[2]);
}

TEST(Random, FloatsStayBelowTheirMaximum)
{
    Random r = Random::create(7);
    EXPECT_EQ(r.getFloat(0.f), 0.f);
    for (int i = 0; i < 10000; ++i) {
        float f = r.getFloat(1.f);
        ASSERT_GE(f, 0.f);
        ASSERT_LT(f, 1.f);
        // Multiplying by a power of two is exact in float, so a fractional part here could only
        // come from the draw.
        float steps = f * 8388608.f; // a whole number of 2^-23 steps
        ASSERT_EQ(steps, static_cast<float>(static_cast<int>(steps)));
    }
    Random first = Random::create(0);
    // The low 23 bits of the first draw are 2311658; divided by 2^23 and doubled that is about
    // 0.551.
    EXPECT_EQ(first.getFloat(2.f), static_cast<float>(kReference[0] & 0x7fffffu) / 8388608.f * 2.f);
}

TEST(Random, SharedHandlesDrawFromOneSequence)
{
    Random a = Random::create(0);
    Random b = a;
    EXPECT_TRUE(a == b);
    EXPECT_EQ(static_cast<std::uint32_t>(a.getInt()), kReference[0]);
    EXPECT_EQ(static_cast<std::uint32_t>(b.getInt()), kReference[1]);
    EXPECT_EQ(static_cast<std::uint32_t>(a.getInt()), kReference[2]);
    // Empties this handle only; b keeps the generator and its position.
    a.release();
    EXPECT_FALSE(a);
    EXPECT_EQ(static_cast<std::uint32_t>(b.getInt()), kReference[3]);
    b = b; // self-assignment keeps the generator
    EXPECT_EQ(static_cast<std::uint32_t>(b.getInt()), kReference[4]);
}

TEST(RandomDeathTest, BoundsOfZeroOrBelowFailTheirCheck)
{
    for (int n : {0, -7}) {
        EXPECT_EXIT(
            {
                Random r = Random::create(1);
                r.getInt(n);
            },
            testing::ExitedWithCode(Tarvik::kAssertionExitCode), "Random::getInt\\(\\) : n must be greater than 0")
            << "n " << n;
    }
}
