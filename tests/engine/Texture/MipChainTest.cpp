/*
 * Covers the arithmetic behind mip levels and the blank textures that use it. The MipChain tests
 * call halveLevel and the size helpers directly. The BlankTexture tests create textures by size
 * and check the rounded sides, the recorded device calls, locking and the way handles share one
 * object.
 */
#include "ImageFiles.h"
#include "TextureFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace TextureTest;
using Tarvik::Graphics::halveLevel;
using Tarvik::Graphics::Texture;
using testing::ElementsAre;
using testing::StartsWith;

TEST(MipChain, EachChannelIsTheRoundedMeanOfFour)
{
    // One channel per case, so a carry from one channel into the next shows.
    const struct {
        // The mean is (sum + 2) / 4 rounded down: 0, 0, 0, 2 gives 4 / 4 = 1, while 0, 0, 0, 1
        // gives 3 / 4 = 0. Four times 255 gives 1022 / 4 = 255, a sum too big for 8 bits, which
        // must not spill into the channel above.
        unsigned values[4];
        unsigned mean;
    } cases[] = {
        {{0, 0, 0, 2}, 1},
        {{1, 1, 1, 2}, 1},
        {{255, 255, 255, 255}, 255},
        {{0, 0, 0, 1}, 0},
    };
    std::uint32_t source[2 * 2] = {};
    std::uint32_t expected = 0;
    for (int channel = 0; channel < 4; ++channel) {
        for (int i = 0; i < 4; ++i) {
            source[i] |= cases[channel].values[i] << (8 * channel);
        }
        // The four means pack into 0x00ff0101.
        expected |= cases[channel].mean << (8 * channel);
    }
    std::uint32_t target = 0;
    // Pitches are in bytes: 8 for a source row of two texels, 4 for the single target texel.
    halveLevel(source, 8, 2, 2, &target, 4);
    EXPECT_EQ(target, expected);
}

TEST(MipChain, LevelCountsAndPowersOfTwo)
{
    using Tarvik::Graphics::mipLevelCount;
    using Tarvik::Graphics::powerOfTwoAtLeast;
    // The chain ends when the shorter side reaches 1, so 128 x 64 has 7 levels, down to 2 x 1, and
    // 1 x 256 has just one.
    EXPECT_EQ(mipLevelCount(128, 64), 7u);
    EXPECT_EQ(mipLevelCount(1, 256), 1u);
    EXPECT_EQ(mipLevelCount(4, 4), 3u);
    EXPECT_EQ(powerOfTwoAtLeast(0), 1u);
    EXPECT_EQ(powerOfTwoAtLeast(100), 128u);
    EXPECT_EQ(powerOfTwoAtLeast(128), 128u);
    // The result is 2^32, so the return type has to be wider than 32 bits.
    EXPECT_EQ(powerOfTwoAtLeast(0xffffffffu), 0x100000000u);
}

using BlankTexture = RecordingTextures;

TEST_F(BlankTexture, SizesGrowToPowersOfTwoWithOrWithoutTheChain)
{
    Texture withChain = Texture::create(100, 3, true);
    Texture single = Texture::create(1, 1, false);
    // Zero and negative sides are raised to 1 and not refused.
    Texture empty = Texture::create(0, -5, false);
    EXPECT_EQ(withChain.width(), 128);
    EXPECT_EQ(withChain.height(), 4);
    EXPECT_EQ(single.width(), 1);
    EXPECT_EQ(empty.width(), 1);
    EXPECT_EQ(empty.height(), 1);
    EXPECT_TRUE(withChain.isReady());
    EXPECT_NE(withChain.impl()->deviceTexture(), nullptr);
    // 128x4 gets 3 levels: 128x4, 64x2 and 32x1. Only the start of each call is compared, as the
    // rest is not fixed by the test.
    EXPECT_THAT(gRecorder->calls(), ElementsAre(StartsWith("CreateTexture 128x4 3 -> "),
                                                StartsWith("CreateTexture 1x1 1 -> "),
                                                StartsWith("CreateTexture 1x1 1 -> ")));
}

TEST_F(BlankTexture, LevelsLockTogetherAndKeepWhatWasWritten)
{
    Texture texture = Texture::create(4, 4, true);
    unsigned* top = nullptr;
    unsigned* second = nullptr;
    int topPitch = 0;
    int secondPitch = 0;
    // The arguments after the pitch are x, y, width, height and level. Both levels stay locked at
    // once, so neither lock may disturb the other.
    texture.lock(&top, &topPitch, 1, 2, 3, 2, 0);
    texture.lock(&second, &secondPitch, 0, 0, 2, 2, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(second, nullptr);
    // The pitch belongs to the whole level, 4 texels of 4 bytes, not to the locked rectangle,
    // which is 3 wide.
    EXPECT_EQ(topPitch, 16);
    top[0] = 0x11223344u; // texel (1, 2)
    second[3] = 0x55667788u;
    texture.unlock(&top, 0);
    texture.unlock(&second, 1);
    EXPECT_EQ(top, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_EQ(level(texture, 0)[2 * 4 + 1], 0x11223344u);
    EXPECT_EQ(level(texture, 1)[3], 0x55667788u);
}

TEST_F(BlankTexture, ASideBeyondTheDeviceIsRefusedAndLogged)
{
    // The side is rounded up before it is compared with the limit, so 4097 is reported as 8192.
    Texture texture = Texture::create(4097, 16, true);
    EXPECT_EQ(texture.width(), 0);
    EXPECT_EQ(texture.impl()->deviceTexture(), nullptr);
    EXPECT_TRUE(gRecorder->calls().empty());
    EXPECT_EQ(mLog.text(), "Texture : can't create. 8192x16 is beyond the device's largest side 4096.\n");
}

TEST_F(BlankTexture, HandlesShareOrderAndRelease)
{
    Texture a = Texture::create(2, 2, false);
    Texture b = Texture::create(2, 2, false);
    Texture copy = a;
    Texture none = nullptr;
    EXPECT_TRUE(copy == a);
    EXPECT_TRUE(a != b);
    EXPECT_FALSE(static_cast<bool>(none));
    // Two different objects must be ordered one way or the other, but not both; handles to the
    // same object are equal in the order.
    EXPECT_NE(a < b, b < a);
    EXPECT_FALSE(a < copy);
    // Self-assignment must leave the handle referring to its object.
    copy = copy;
    EXPECT_TRUE(static_cast<bool>(copy));
    a.release();
    EXPECT_FALSE(static_cast<bool>(a));
    EXPECT_EQ(copy.width(), 2) << "the object lives while a handle refers to it";
}
